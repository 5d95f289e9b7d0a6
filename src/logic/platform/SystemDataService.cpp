/*
 * Asks the Java side whether the previous session crashed; a call that yields no value counts as
 * no crash.
 */
#include "logic/platform/SystemDataService.h"

#include "logic/platform/JavaClasses.h"
#include "logic/platform/LoggedJavaCall.h"

bool SystemDataService::isCrashOnPreviousSessionDetected() const {
    return callJavaLogged<bool>(javaClass::kSystemData, "hasCrashInPreviousSession").value_or(false);
}
