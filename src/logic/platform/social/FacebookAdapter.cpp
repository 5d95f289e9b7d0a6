/*
 * Sends the Facebook requests to the Java side and returns no result, since each outcome comes
 * back through a signal.
 */
#include "logic/platform/social/FacebookAdapter.h"

#include "logic/platform/JavaClasses.h"
#include "logic/platform/TracedJavaCall.h"

void FacebookAdapter::checkApiAccess() {
    callJavaTraced(javaClass::kFacebook, "checkApiAccess");
}

void FacebookAdapter::login() {
    callJavaTraced(javaClass::kFacebook, "loginIfNeeded");
}

void FacebookAdapter::logout() {
    callJavaTraced(javaClass::kFacebook, "logoutIfNeeded");
}
