#pragma once

#include <string>

#include "logic/platform/JavaClasses.h"
#include "logic/platform/TracedJavaCall.h"

/// Hands the device's advertising id to the install tracker.
class GaidHelper {
public:
    GaidHelper() = delete;

    /// The Java side answers by way of `passToTracker`.
    static void getGaid() { callJavaTraced(javaClass::kActivity, "getGaid"); }

    static void passToTracker(const std::string& advertisingId, bool flag) {
        using javaClass::kInstallTracker;
        const engine::JavaObject tracker = engine::Java::getObject(kInstallTracker, "getInstance", kInstallTracker);
        engine::Java::call(tracker, kInstallTracker, "setGoogleAdvertisingId", advertisingId, flag);
    }
};
