/*
 * Passes ad requests to the Java ad platform by method name; a failed call is only traced, and a
 * failed query reads as no ad loaded.
 */
#include "logic/platform/ads/AdPlatformController.h"

#include "logic/platform/JavaClasses.h"
#include "logic/platform/TracedJavaCall.h"

void AdPlatformController::setUserId(const std::string& userId) {
    callJavaTraced(javaClass::kAdPlatform, "setUserId", userId);
}

bool AdPlatformController::isAdContentLoaded() const {
    return callJavaTraced<bool>(javaClass::kAdPlatform, "isAdContentLoaded").value_or(false);
}

void AdPlatformController::showAd(const std::string& transactionId) {
    callJavaTraced(javaClass::kAdPlatform, "showAd", transactionId);
}
