#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "static.pb.h"

#include "logic/model/city/idPool.h"
#include "logic/model/informer/CampChangeInformer.h"
#include "logic/model/informer/CityChangeInformer.h"
#include "logic/model/stat/StatCompositor.h"

class CityView;

namespace gameCommand {
struct cmdMatchResult;
}
namespace mclient {
class Army;
class Unit;
}  // namespace mclient
namespace proto {
class GetTowersInfo_out;
}

/// One city of the player: its buildings, armies, reserve, resources, camps and counters.
class City : public StatCompositor {
public:
    template <class Record>
    using Records = google::protobuf::RepeatedPtrField<Record>;
    using Amounts = std::map<cm::Resource, int64_t>;
    /// Numbers of buildings by type id.
    using BuildingCounts = std::map<int64_t, int>;

    static constexpr cm::ObjectType kObjectType = cm::OT_CITY;
    static constexpr int64_t kUnlimited = -1;
    /// Which armies `getArmyInHome` counts.
    enum ArmyKind { ALL_ARMIES = 0, ATTACK_ARMIES = 1, EXPEDITION_ARMIES = 2 };

    /// Stands for a missing city: its id is -1 and it has no buildings.
    static City* const emptyCity;

    City() : StatCompositor(kObjectType) {}
    static City* create(const go::City& record);

    CityChangeInformer* getInformer() { return &informer_; }
    CampChangeInformer* getCampInformer() { return &campInformer_; }
    idPool& getIdPool() { return idPool_; }

    int getX() const { return x_; }
    void setX(int x) { x_ = x; }
    int getY() const { return y_; }
    void setY(int y) { y_ = y; }
    const std::string& getTitle() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    int64_t getOwnerID() const { return ownerId_; }
    void setOwnerID(int64_t id) { ownerId_ = id; }
    int64_t getCooldownTill() const { return cooldownTill_; }
    const go::Warehouse& getWarehouse() const { return warehouse_; }
    /// When each shield type can be used again.
    const std::map<int64_t, int64_t>& getShieldCoolDown() const { return shieldCooldowns_; }

    /// With `rebuild`, for a new city, also takes the record's buildings, attack armies, camps and spots.
    void updateCity(const go::City& record, bool rebuild);
    /// The record's accounts are differences.
    void updateCityIncremental(const go::City& record);
    void updateWalker(const Records<pb::walker::Walker>& walkers);

    CityView* getCityView() const { return view_; }
    void setCityView(engine::Ref<CityView> view);
    void updateServerTime(int64_t serverTimeMs);

    // Resources.

    /// The amounts at the last commit; `getCurrentAmount` adds what has been produced since.
    const Amounts& getResourcesList() const { return resources_; }
    const Amounts& getMaxResourcesList() const { return maxResources_; }
    int64_t getResourceCapacity(cm::Resource resource) const;
    int64_t getCurrentAmount(cm::ObjectType type, cm::Resource resource) const;
    /// Whether the stores are large enough for the upgrade price of a building or technology.
    bool canStoreUpgradePrice(const StatCompositor& object) const;
    void commitCurrentResourcesAmounts();
    void updateResources(const Records<cm::Account>& accounts);
    void updateResourcesIncremental(const Records<cm::Account>& accounts);

    // Buildings and workers (CityBuildings.cpp).

    const BuildingList& getBuildings() const { return buildings_; }
    Building* getBuildingByID(int id) const;
    Building* getHall() const;
    /// A stat of the city hall; 0 without one.
    double getHallStat(StatName name) const;
    /// The first building of the type, or the one that follows the building `afterId`.
    Building* getBuildingByTypeID(int64_t typeId, int64_t afterId = -1) const;
    Building* getBuildingWithMinLevel(int64_t typeId) const;

    /// Walls and cannons become stat children of the defence army, so lookups of buildings use `getBuildings`.
    void addChild(StatCompositor* child) override;
    void removeChild(StatCompositor* child) override;
    StatCompositor* getChild(int id) const override;
    StatCompositor* getChild(cm::ObjectType type, int id) const override;
    /// For buildings the number is the building's id here too.
    StatCompositor* getChild(cm::ObjectType type, int64_t typeId) const override;
    bool containsObject(const StatCompositor* node) const override;
    int getChildCount(cm::ObjectType type, int64_t typeId) const override;

    void updateBuildings(const Records<go::UpdateBuilding>& records);
    void updateProcess(const go::UpdateProcess& record);
    /// Replaces the local ids of a prediction with the server's.
    void updateId(const gameCommand::cmdMatchResult& match);
    void clearBuildingView();

    int getWorkerCount() const { return workers_; }
    void setWorkerCount(int count);
    int getUsedWorkerCount() const { return usedWorkers_; }
    void changeWorkerUsing(int difference);
    int getFreeWorkersCount() const { return workers_ - usedWorkers_; }

    // What may be built (CityLimits.cpp).

    /// How many more of each type can be placed, by shop group.
    const std::map<int, BuildingCounts>& getAvaliableBuildings() const { return availableBuildings_; }
    void updateAvaliableBuildingCount();
    /// The next hall level that allows more than `count` of the type, or -1.
    int getNextAvalibleBuildingType(int64_t typeId, int count) const;
    /// What the next hall level changes: above 0 for additional copies, otherwise the type is new.
    BuildingCounts getNextCityHallBuildingList() const;
    /// The lowest store of the resource that is below the hall's level, or null.
    Building* getStorageForUpgrade(cm::Resource resource) const;

    // Armies and the reserve (CityArmies.cpp).

    /// Army 0 is the defence.
    mclient::Army* getArmyById(int id) const;
    /// Every army but the defence.
    std::vector<mclient::Army*> getArmyAttack() const;
    /// `kind` is an `ArmyKind`.
    int getArmyInHome(int kind) const;
    mclient::Army* getArmyWithUnit(int64_t unitTypeId) const;
    void updateArmy(const Records<go::UpdateArmy>& records);

    /// The reserve's stack of that type, or null.
    mclient::Unit* UnitByID(int64_t unitTypeId) const;
    void addUnit(int64_t unitTypeId, int64_t count, int level);
    void setUnitCount(int64_t unitTypeId, int64_t count);
    void setUnitLevel(int64_t unitTypeId, int level);

    int getMaxAttackArmy() const { return maxAttackArmies_; }
    void setMaxAttackArmy(int count);
    int getCurrentAttackArmy() const { return attackArmies_; }
    void changeCurrentAttackArmy(int difference);
    /// Read from the hall.
    int getMaxAttackArmyExp() const;
    void setMaxAttackArmyExp(int count) { maxExpeditionArmies_ = count; }
    int getCurrentAttackArmyExp() const { return expeditionArmies_; }
    void changeCurrentAttackArmyExp(int difference) { expeditionArmies_ += difference; }

    // Camps and expedition spots (CityCamps.cpp).

    const std::map<int64_t, go::Tower>& getCampList() const { return camps_; }
    const std::map<int64_t, go::SpotInfo>& getSpotMap() const { return spots_; }
    /// Whether the building is the altar of a held camp: it stands on the camp's map cell, not in the city.
    bool isCampAltar(const Building& building) const;
    int getMaxGarrison() const { return maxGarrison_; }
    void setMaxGarrison(int count);
    void updateCamp(const Records<go::UpdateTower>& records);
    void updateSpot(const Records<go::UpdateSpot>& records);
    /// Makes the camps and spots those of the reply.
    void updateTowersInfo(const proto::GetTowersInfo_out& reply);
    /// The camps and spots that produce nothing.
    int getFinishedCamps() const;
    void updateCampCounters(int64_t serverTimeMs);

private:
    void updateCityCommon(const go::City& record, bool rebuild);
    void rebuildFrom(const go::City& record);
    void applyAccounts(const Records<cm::Account>& accounts, bool incremental);

    StatCompositor* findDefencePost(const Building& building) const;
    /// Hangs a building of the city under the post that its function and place choose now.
    void attachToPost(Building& building);
    void removeBuilding(Building* building);
    void updateBuilding(const go::UpdateBuilding& record);

    void updateReserve(const Records<pb::unit::Unit>& reserve);
    void updateDefenceArmy(mclient::Army& army, const pb::army::Army& record);
    void rebuildArmies(const go::City& record);
    void updateArmy(cm::ActionType action, const pb::army::Army& record);
    void countArmy(const mclient::Army& army, int difference);

    void rebuildCamps(const go::City& record);
    void addAltar(const go::Tower& tower);
    void announceGarrison();

    CityChangeInformer informer_;
    CampChangeInformer campInformer_;
    engine::Ref<CityView> view_;
    idPool idPool_;

    int x_ = 0;
    int y_ = 0;
    std::string title_ = "NoneName";
    int64_t ownerId_ = -1;
    int64_t cooldownTill_ = 0;
    go::Warehouse warehouse_;
    std::map<int64_t, int64_t> shieldCooldowns_;

    Amounts resources_;
    Amounts maxResources_;
    /// 0 before the first commit.
    int64_t commitTime_ = 0;

    BuildingList buildings_;
    std::map<int, BuildingCounts> availableBuildings_;
    int workers_ = 0;
    int usedWorkers_ = 0;

    int maxAttackArmies_ = 0;
    int attackArmies_ = 0;
    int maxExpeditionArmies_ = 0;
    int expeditionArmies_ = 0;

    std::map<int64_t, go::Tower> camps_;
    std::map<int64_t, go::SpotInfo> spots_;
    int maxGarrison_ = 0;
    int finishedCamps_ = 0;
};
