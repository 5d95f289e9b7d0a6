#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "static.pb.h"

#include "engine/base/Signal.h"
#include "logic/model/stat/StatCompositor.h"

class CityBuildingView;

namespace mclient {

using ProcessMap = std::map<std::string, pb::process::Process>;

/// Merges the fields that `change` has, except those that identify the process.
void processUpdate(pb::process::Process& stored, const pb::process::Process& change);
void ProcessMapFill(ProcessMap& map, const google::protobuf::RepeatedPtrField<pb::process::Process>& processes);

}  // namespace mclient

/// A building of the player's city or of a visited one, or a preview of a type at some level.
class Building : public StatCompositor {
public:
    static constexpr cm::ObjectType kObjectType = cm::OT_BUILDING;
    static constexpr int kHallId = 0;

    /// One line of a price.
    struct InfoUpgradePriceReceipt {
        int64_t spec = 0;
        int32_t countNeeded = 0;
        int32_t countHeld = 0;
        cm::ObjectType type = cm::OT_UNKNOWN;
        std::string picture;
    };

    Building() : StatCompositor(kObjectType) {}

    /// A preview; null for an unknown type.
    static Building* create(int level, int64_t typeId);
    static Building* create(const go::Building& record, StatCompositor* parent);
    static Building* createGuest(const go::Building& record);

    /// Whether a process in that state occupies a worker.
    static bool isBusy(int buildingState);

    /// Emitted after every building record.
    engine::Signal<> changeSignal;

    int getCityID() const { return cityId_; }
    void setCityID(int id) { cityId_ = id; }
    int getX() const { return x_; }
    void setX(int x) { x_ = x; }
    int getY() const { return y_; }
    void setY(int y) { y_ = y; }
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int getDamageLevel() const { return damageLevel_; }
    void setDamageLevel(int level) { damageLevel_ = level; }
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }
    const go::Ruin& getRuin() const { return ruin_; }
    void setRuin(const go::Ruin& ruin) { ruin_ = ruin; }
    int getColumnID() const { return columnId_; }
    void setColumnID(int id) { columnId_ = id; }
    int getArmyID() const { return armyId_; }
    void setArmyID(int id) { armyId_ = id; }
    go::FunctionType getFunctionType() const { return function_; }
    void setFunctionType(go::FunctionType function) { function_ = function; }
    /// Empty for a type that static data lacks.
    const go::BuildingType& getBuildingType() const {
        return buildingType_ ? *buildingType_ : go::BuildingType::default_instance();
    }
    const std::vector<int64_t>& getAvailableKnowledgeIds() const { return availableKnowledgeIds_; }
    const std::vector<int64_t>& getAvailableUnitIds() const { return availableUnitIds_; }
    StatModifier* getLevelModifier() const { return levelModifier_; }

    /// With `rebuild`, the record's processes replace the building's.
    void update(const go::Building& record, bool rebuild);
    /// Takes the server's id, when `fakeId` is this building's.
    void setBuildingID(int fakeId, int realId);

    CityBuildingView* getBuildingView() const { return view_; }
    void setBuildingView(engine::Ref<CityBuildingView> view);

    bool isExistsNextLevel() const;
    /// These two answer from a cache until their flag is set, which every state delta does.
    bool canUpgrade();
    bool canProduce();
    bool getCanUpgradeFlagDurty() const { return canUpgradeDirty_; }
    void setCanUpgradeFlagDurty(bool dirty) { canUpgradeDirty_ = dirty; }
    bool getCanProduceFlagDurty() const { return canProduceDirty_; }
    void setCanProduceFlagDurty(bool dirty) { canProduceDirty_ = dirty; }
    /// Whether the hall's level and the restrictions allow a next level, whatever its price.
    bool canUpgradeMin() const;
    static std::vector<InfoUpgradePriceReceipt> getInfoUpgradePriceReceipt(int64_t receiptId);

    // Processes and mines (BuildingProcesses.cpp).

    const mclient::ProcessMap& getProcesses() const { return processes_; }
    void update(const go::UpdateProcess& record);
    void updateIncremental(const go::UpdateProcess& record) { update(record); }
    void setProcessID(const std::string& oldId, const std::string& newId);
    void setPushNotificationForBuildingProcess(const pb::process::Process& process) const;
    void updateServerTime(int64_t serverTimeMs);

    /// What the mine held at the last `updateServerTime`.
    double getMineAmount() const { return mineAmount_; }
    int64_t getMineCapacity() const { return mineCapacity_; }
    int getMineResourceType() const { return mineResourceType_; }
    const std::string& getMineProcessId() const { return mineProcessId_; }
    void setMineProcessId(std::string id) { mineProcessId_ = std::move(id); }
    /// Restarts the mining at the current productivity.
    void updateProductivityProcess();
    /// The productivity that a mine of game objects shows; empty for any other building.
    pb::statvalue::StatValue getMineProductivityStat() const;

protected:
    void changed(StatName name, double value) override;

private:
    void init(const go::Building& record, StatCompositor* parent, bool guest);
    void setBuildingStatModifier(StatModifier* modifier);
    void setLevelModifier(StatModifier* modifier) { replaceModifier(levelModifier_, modifier); }
    bool isUpgradePossible() const;
    bool isUpgradeRestricted() const;
    bool isProductionPossible();

    void addProcess(const go::UpdateProcess& record);
    void changeProcess(pb::process::Process& stored, const go::UpdateProcess& record);
    void removeProcess(const pb::process::Process& stored, const go::UpdateProcess& record);
    void takeMine(const pb::process::Process& process);
    void occupyWorkers(int count) const;
    void announceProcesses();

    int cityId_ = -1;
    int x_ = 0;
    int y_ = 0;
    int level_ = -1;
    int damageLevel_ = -1;
    int state_ = 0;
    int columnId_ = -1;
    int armyId_ = -1;
    go::Ruin ruin_;
    /// Shared with the static data, which keeps it as it was while it is held.
    std::shared_ptr<const go::BuildingType> buildingType_;
    go::FunctionType function_ = go::OTHER;
    std::vector<int64_t> availableKnowledgeIds_;
    std::vector<int64_t> availableUnitIds_;
    mclient::ProcessMap processes_;
    engine::Ref<StatModifier> levelModifier_;
    engine::Ref<StatModifier> statModifier_;
    engine::Ref<CityBuildingView> view_;

    double mineAmount_ = 0;
    double mineStartValue_ = 0;
    int64_t mineCapacity_ = 0;
    int mineResourceType_ = 0;
    std::string mineProcessId_;

    bool canUpgrade_ = false;
    bool canUpgradeDirty_ = true;
    bool canProduce_ = false;
    bool canProduceDirty_ = true;
};
