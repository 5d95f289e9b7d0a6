#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "static.pb.h"

#include "logic/model/InterfaceAction.h"
#include "screens/city/CityState.h"

class Building;

/// Carries out an action link in the city a moment after the transition has put the city in its look state: it opens
/// the window that the link names, points at a building, or says why there is nothing to show. It is one of the
/// city's states, but never the current one.
class CityStateInterfaceAction : public CityState {
public:
    static constexpr float kDelaySeconds = 0.1f;

    using CityState::CityState;
    ~CityStateInterfaceAction() override;

    std::string toString() const override { return "CityStateInterfaceAction"; }
    /// Replaces a link that waits still.
    virtual void init(InterfaceAction* action);

    void executeAction(float seconds);
    InterfaceAction* getPendingAction() const { return pendingAction_; }

private:
    /// By type id, the last of each type in the city's order.
    using BuildingsByType = std::map<int64_t, Building*>;

    void actionBuildBuilding(const InterfaceAction& action);
    void actionUpgradeBuilding(const InterfaceAction& action, bool buildWhenNone);
    void actionSpeedupTehnology();
    void actionSpeedupBuilding();
    void actionSpeedupArmy();
    void actionSpeedupRecipe();
    void actionSetDefence();
    void actionToInventory(const InterfaceAction& action);
    void actionToRecipe(const InterfaceAction& action);
    void actionToClan();
    void actionGetDrop(const InterfaceAction& action);

    static BuildingsByType getBuildings(go::FunctionType function);
    static BuildingsByType getBuildings(int64_t typeId, int64_t levelBound);
    void openAcademyByTechId(int64_t knowledgeTypeId);
    void openAltarByRecieptId(int64_t receiptId);

    engine::Ref<InterfaceAction> pendingAction_;
};

void registerActionLink();
