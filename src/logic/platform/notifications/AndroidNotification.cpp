/*
 * Hands reminders to the Java scheduler under a string key, by which a single one can be cancelled
 * later; another call cancels them all.
 */
#include "logic/platform/notifications/AndroidNotification.h"

#include "engine/platform/Java.h"
#include "logic/core/Numbers.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/notifications/LocalNotifications.h"

using engine::Java;

void AndroidNotification::scheduleLocalNotification(const LocalNotification& notification) {
    std::string params;
    // The params become one flat string of names and values in key order, each followed by a
    // semicolon: a = 1 and b = 2 give "a;1;b;2;", and no params give an empty string.
    for (const auto& [name, value] : notification.params) {
        params += name + ';' + std::to_string(value) + ';';
    }
    const auto seconds = truncatedTo<int32_t>(notification.delay);
    Java::callStatic(javaClass::kLocalNotifications, "addLocalNotification", notification.key, notification.text,
                     seconds, static_cast<int32_t>(notification.fireTimeMs), int32_t{notification.type}, params);
}

void AndroidNotification::unscheduleLocalNotification(const std::string& key) {
    Java::callStatic(javaClass::kLocalNotifications, "cancelLocalNotification", key);
}

void AndroidNotification::clearLocalNotifications() {
    Java::callStatic(javaClass::kLocalNotifications, "cancelLocalNotifications");
}
