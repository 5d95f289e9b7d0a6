#pragma once

#include "logic/model/InterfaceAction.h"
#include "screens/map/MapState.h"

/// Carries out an action link on the map a moment after the transition has put the map in its look state. It is one
/// of the map's states, but never the current one.
class MapViewInterfaceAction : public MapState {
public:
    static constexpr float kDelaySeconds = 0.1f;

    using MapState::MapState;
    ~MapViewInterfaceAction() override;

    std::string toString() const override { return "MapViewInterfaceAction"; }
    /// Replaces a link that waits still.
    virtual void init(InterfaceAction* action);

    void executeAction(float seconds);
    InterfaceAction* getPendingAction() const { return pendingAction_; }

private:
    void actionSpeedupArmy();
    void actionGetDrop(const InterfaceAction& action);
    void actionToInventory(const InterfaceAction& action);

    engine::Ref<InterfaceAction> pendingAction_;
};
