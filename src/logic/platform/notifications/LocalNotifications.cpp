/*
 * Keeps a map of pending reminders by key in step with the device's schedule. Adding one moves it
 * out of the night, replaces the entry of the same key, starts a withdraw timer that ends a
 * configured time before the reminder is due, and hands the record to AndroidNotification. If the
 * game is still running when the timer ends, the reminder is taken out of both the map and the
 * device's schedule.
 */
#include "logic/platform/notifications/LocalNotifications.h"

#include <cmath>

#include "engine/base/Scheduler.h"
#include "logic/core/Numbers.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/platform/notifications/AndroidNotification.h"
#include "logic/ports/GameState.h"

namespace {

constexpr int64_t kHourMs = 3'600'000;
constexpr int64_t kMorningHour = 8;
constexpr const char* kPredictedKeyMark = "fake:";

// Held in memory only, so it starts empty in each run and knows just the reminders added since.
std::map<std::string, LocalNotification> scheduled;

/// In single precision, so only exact to about two minutes.
int64_t timeAfter(float delay, int64_t timeMs) {
    return truncatedTo<int64_t>(std::fma(delay, 1000.0f, static_cast<float>(timeMs)));
}

float postponeUntilMorning(float delay) {
    const int64_t localNow = GameState::get().serverTime() + int64_t{ApplicationMetrics::getTimeZoneInMin()} * 60'000;
    // The local time of day decides. A reminder due at 02:30 has hour 2 and gets (8 - 2) * 3600 =
    // 21600 more seconds, which makes it 08:30; one due at 08:00 or later keeps its delay.
    const int64_t hour = timeAfter(delay, localNow) % (24 * kHourMs) / kHourMs;
    return hour >= 0 && hour < kMorningHour ? delay + static_cast<float>((kMorningHour - hour) * 3600) : delay;
}

}  // namespace

void LocalNotifications::add(const std::string& key, float delay, const std::string& text, NotificationType type,
                             const LocalNotification::Params& params) {
    const Settings& settings = *Settings::sharedInstance();
    // The mark counts anywhere in the key, not just at its start.
    if (!settings.getNotificationEnable() || key.find(kPredictedKeyMark) != std::string::npos) {
        return;
    }
    delay = postponeUntilMorning(delay);
    // Taken from the postponed delay. With a delay of 600 and an ignore time of 60 the timer runs
    // 540 seconds; with a delay of 60 or less the method returns before it touches an existing
    // reminder of that key.
    const float withdrawAfter = delay - settings.getNotificationIrnoreTime();
    if (withdrawAfter <= 0) {
        return;
    }
    // Stops the old timer before its record is overwritten, so that it cannot withdraw the new
    // reminder, which has the same key.
    remove(key);
    addNotification(scheduled[key] = {
                        .key = key,
                        .text = text,
                        .type = type,
                        .delay = delay,
                        .fireTimeMs = timeAfter(delay, GameState::get().serverTime()),
                        .withdrawTimer = LocalNotificationAutoRejectObject::createScheduleTask(key, withdrawAfter),
                        .params = params,
                    });
}

void LocalNotifications::addNotification(const LocalNotification& notification) {
    AndroidNotification::scheduleLocalNotification(notification);
}

void LocalNotifications::remove(const std::string& key) {
    // Extraction takes the record out of the map but keeps it alive to the end of this block, even
    // when the argument refers to the map's own key, as it does in clear(). An unknown key does
    // nothing, not even on the device.
    if (const auto entry = scheduled.extract(key)) {
        if (entry.mapped().withdrawTimer) {
            entry.mapped().withdrawTimer->unscheduleTask();
        }
        AndroidNotification::unscheduleLocalNotification(entry.key());
    }
}

void LocalNotifications::remove(NotificationType type) {
    for (auto next = scheduled.begin(); next != scheduled.end();) {
        // The iterator moves on before the removal, which would invalidate it.
        if (const auto entry = next++; entry->second.type == type) {
            remove(entry->first);
        }
    }
}

void LocalNotifications::removeAutoRejectInfo(const std::string& key) {
    if (const auto entry = scheduled.find(key); entry != scheduled.end()) {
        entry->second.withdrawTimer = nullptr;
    }
}

void LocalNotifications::clear() {
    while (!scheduled.empty()) {
        remove(scheduled.begin()->first);
    }
    AndroidNotification::clearLocalNotifications();
}

LocalNotificationAutoRejectObject* LocalNotificationAutoRejectObject::create(const std::string& key) {
    return engine::create<LocalNotificationAutoRejectObject>(key);
}

LocalNotificationAutoRejectObject* LocalNotificationAutoRejectObject::createScheduleTask(const std::string& key,
                                                                                         float seconds) {
    LocalNotificationAutoRejectObject* timer = create(key);
    timer->scheduleTask(seconds);
    return timer;
}

void LocalNotificationAutoRejectObject::scheduleTask(float seconds) {
    // Drops an earlier schedule, so a second call restarts the timer instead of adding another.
    unscheduleTask();
    engine::Scheduler::instance().scheduleOnce(this, &LocalNotificationAutoRejectObject::rejectNotification, seconds);
}

void LocalNotificationAutoRejectObject::unscheduleTask() {
    engine::Scheduler::instance().unschedule(this, &LocalNotificationAutoRejectObject::rejectNotification);
}

void LocalNotificationAutoRejectObject::rejectNotification() {
    // Detached first, so that remove() finds no timer and does not try to stop the one that has
    // just fired.
    LocalNotifications::removeAutoRejectInfo(key_);
    LocalNotifications::remove(key_);
}
