/*
 * Static gateway from a reminder record to the device's own schedule, where the key tells which
 * reminder to cancel.
 */
#pragma once

#include <string>

struct LocalNotification;

/// The device's schedule of reminders.
class AndroidNotification {
public:
    AndroidNotification() = delete;

    static void scheduleLocalNotification(const LocalNotification& notification);
    static void unscheduleLocalNotification(const std::string& key);
    static void clearLocalNotifications();
};
