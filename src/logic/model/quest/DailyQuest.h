#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "static.pb.h"

/// Today's quest objects on the world map. A location's id is its cell, x + (y << 16).
class DailyQuest {
public:
    void updateDailyObject(const go::UserQuestObject& record);

    /// In the order of their ids.
    const std::vector<cm::Location>& getLocations() const { return locations_; }
    void clearLocations() { locations_.clear(); }
    bool isDailyObjectById(int64_t id) const;
    /// Whether an army sent now would arrive after the objects have been replaced.
    bool isCouldExpire(int64_t id) const;

    /// Ignores what is not a daily object.
    void addAttackedObjectId(int64_t id, int64_t towerTypeId);
    void delAttackedObjectId(int64_t id) { attacked_.erase(id); }
    bool isAlreadyAttacked(int64_t id) const { return attacked_.contains(id); }

    // What the hall allows a day.
    int getMaxQuestCount() const;
    int getMaxAdventuresCount() const;
    int getMaxExpeditionsCount() const;
    bool isExpeditionsAvailable() const;

    // What stands on the map.
    int getAvaliableQuestCount() const;
    int getAdventuresCount() const;
    int getExpeditionsCount() const;

    void addNotice();
    void removeNotice();

private:
    int64_t regenerateAt_ = 0;
    int dailyCount_ = 0;
    std::vector<cm::Location> locations_;
    std::set<int64_t> attacked_;
};
