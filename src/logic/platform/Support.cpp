/*
 * Forwards each request to the Java help desk class by method name and drops the outcome, so
 * callers learn nothing of a failure.
 */
#include "logic/platform/Support.h"

#include "logic/platform/JavaClasses.h"
#include "logic/platform/LoggedJavaCall.h"

void Support::showFaq() {
    callJavaLogged(javaClass::kHelpDesk, "showFaq");
}

void Support::showRequestsList() {
    callJavaLogged(javaClass::kHelpDesk, "showRequestsList");
}

void Support::createRequest() {
    callJavaLogged(javaClass::kHelpDesk, "createRequest");
}
