#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Ref.h"

enum NotificationType : int32_t {
    LN_BUILDING = 1,
    LN_BUILDING_DESTROY = 2,
    LN_UNIT = 3,
    LN_CRAFT = 4,
    LN_TECH_UPGRADE = 5,
    LN_CRYSTALL_MAX = 6,
    LN_LOADING_FAILED = 7,
    LN_TUTORIAL_FAILED = 8,
    LN_INACTIVE = 9,
    LN_CAVE_RESET = 10,
    LN_PORTAL_CLICK = 12,
    LN_ARMY_RETURN = 13,
};

/// Withdraws a reminder that falls due while the game is still running.
class LocalNotificationAutoRejectObject : public engine::Object {
public:
    static LocalNotificationAutoRejectObject* create(const std::string& key);
    static LocalNotificationAutoRejectObject* createScheduleTask(const std::string& key, float seconds);

    explicit LocalNotificationAutoRejectObject(std::string key) : key_(std::move(key)) {}

    void scheduleTask(float seconds);
    void unscheduleTask();

private:
    void rejectNotification();

    std::string key_;
};

struct LocalNotification {
    using Params = std::map<std::string, int64_t>;

    std::string key;
    std::string text;
    NotificationType type = LN_BUILDING;
    /// Seconds from scheduling.
    double delay = 0;
    int64_t fireTimeMs = 0;
    engine::Ref<LocalNotificationAutoRejectObject> withdrawTimer;
    Params params;
};

/// The reminders that the device shows while the game is not running. Delays are in seconds.
class LocalNotifications {
public:
    LocalNotifications() = delete;

    /// Replaces the reminder of that key. One that is due before 08:00 local time moves to the same minute past 08:00.
    /// Does nothing when reminders are off, for the key of a predicted process, or when the delay is about to end.
    static void add(const std::string& key, float delay, const std::string& text, NotificationType type,
                    const LocalNotification::Params& params = {});
    static void addNotification(const LocalNotification& notification);
    static void remove(const std::string& key);
    static void remove(NotificationType type);
    /// Lets go of the withdraw timer without stopping it.
    static void removeAutoRejectInfo(const std::string& key);
    /// Also cancels the reminders of earlier runs.
    static void clear();

    // The typed reminders read the player's state and texts, so the model defines them, in
    // `logic/model/notice/LocalNotificationKinds.cpp`.

    static void addLoadingFailed();
    static void addTutorialFailed();
    static void addCrystallMax(float delay);
    static void addCaveReset(float delay);
    /// Reminds of the next refresh once all of today's caves are used up.
    static void addCaveResetAuto();
    static void addPortalClick(int delay);
    /// Reminds when the last army is home.
    static void addArmyReturn();
    /// Only for 3, 5, 7 and 15 days.
    static void addInactive(int days);

    // A type without a title gets no reminder.
    static void addBuilding(const std::string& key, float delay, int64_t typeId);
    static void addBuildingUpgrade(const std::string& key, float delay, int64_t typeId, int level);
    static void addBuildingDestroy(const std::string& key, float delay, int64_t typeId);
    static void addTechUpgrade(const std::string& key, float delay, int64_t knowledgeId, int level);
    static void addCraft(const std::string& key, float delay, int64_t receiptId, int count);
    static void addUnit(const std::string& key, float delay, int64_t unitTypeId, int count);
};
