#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "command.pb.h"
#include "static.pb.h"

#include "logic/model/stat/StatCompositor.h"

class City;

namespace mclient {
class Technology;
}

/// The root of one copy of the player's model tree. Its children are the cities, technologies and buffs.
class Country : public StatCompositor {
public:
    static constexpr cm::ObjectType kObjectType = cm::OT_COUNTRY;

    Country() : StatCompositor(kObjectType) {}

    /// Guards the cities of both copies.
    static std::recursive_mutex& getCityMutex();

    /// `City::emptyCity` when there is none.
    City* CityByID(int id) const;
    mclient::Technology* TechByID(int64_t typeId) const;
    /// The id of the first city, or 0.
    int getDefaultCity() const;

    const std::map<int64_t, go::AchievementCounter>& getAchievementCounters() const { return achievements_; }
    const go::DailyCaves& getDailyCaves() const { return dailyCaves_; }
    void setDailyCaves(const go::DailyCaves& caves);
    /// Empty: the cities hold the resources.
    const std::map<cm::Resource, int64_t>& getResourcesList() const { return resources_; }
    const std::vector<go::CaveArmyGenerated>& getCaveArmyGeneratedMap() const { return caveArmies_; }
    const go::TeleportData& getTeleportData() const { return teleportData_; }
    const pb::guild::GuidGiftSendData& getGuildGiftData() const { return guildGiftData_; }
    const std::map<int64_t, pb::spell::Spell>& getSpellsMap() const { return spells_; }

    /// Replaces everything with the record; does nothing without `rebuild`.
    void updateCountry(const go::Country& record, bool rebuild);
    void update(const proto::Update& delta);
    /// The delta's resource amounts are differences.
    void updateIncremental(const proto::Update& delta);
    /// The three stages of `update` that follow the city records.
    void updateCommon(const proto::Update& delta);
    void updateBuilding(const proto::Update& delta);
    void updateProc(const proto::Update& delta);
    void updateKnowledges(const google::protobuf::RepeatedPtrField<go::UpdateKnowledge>& records);

    /// The clan members who have had a gift in this period.
    const std::set<int64_t>& getUsersWithGifts() const { return usersWithGifts_; }
    bool isUserWithGift(int64_t userId) const { return usersWithGifts_.contains(userId); }
    /// False when the member had one already.
    bool setUserWithGift(int64_t userId);
    int getClanGiftsCountMax() const;
    int getClanGiftsCountUsed() const { return static_cast<int>(usersWithGifts_.size()); }
    int getClanGiftsCountRemain() const { return getClanGiftsCountMax() - getClanGiftsCountUsed(); }
    void refreshClanGiftNotif();

    /// Drops wait here for their windows. Taking one asks for the window again while more are waiting.
    void addEpicDropNotif(const go::GameEvent& event, int minDelayMs, int maxDelayMs);
    bool getNextEpicDropEvent(go::GameEvent& event);
    void addRareDropNotif(const cm::RobData& drop);
    bool getNextRareDropData(cm::RobData& drop);

private:
    void updateCavesAndTeleport(const go::Country& record);
    void updateAfterCities(const proto::Update& delta);

    std::map<int64_t, go::AchievementCounter> achievements_;
    go::DailyCaves dailyCaves_;
    std::map<cm::Resource, int64_t> resources_;
    std::vector<go::CaveArmyGenerated> caveArmies_;
    go::TeleportData teleportData_;
    pb::guild::GuidGiftSendData guildGiftData_;
    std::map<int64_t, pb::spell::Spell> spells_;
    std::set<int64_t> usersWithGifts_;
    std::deque<go::GameEvent> epicDrops_;
    std::deque<cm::RobData> rareDrops_;
};
