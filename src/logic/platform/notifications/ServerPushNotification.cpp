/*
 * Starts the Java side's push service; a failed call is traced and not reported to the caller.
 */
#include "logic/platform/notifications/ServerPushNotification.h"

#include "logic/platform/JavaClasses.h"
#include "logic/platform/TracedJavaCall.h"

void ServerPushNotification::init() {
    engine::trace("[ServerPushNotification] init");
    callJavaTraced(javaClass::kServerPush, "init");
}
