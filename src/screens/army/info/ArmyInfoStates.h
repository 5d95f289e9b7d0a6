#pragma once

#include <string>

#include "screens/army/centre/ArmyCenterView.h"
#include "screens/city/CityState.h"
#include "screens/map/MapState.h"

/// Opens the army window over the city, on the tab asked for, which the older army centre numbers. Closing the window
/// returns the city to its look state.
class CityStateArmyCenter : public CityState {
public:
    using CityState::CityState;

    void init(ArmyCenterView::ArmyCenterState tab) { tab_ = tab; }

    void onIn() override;
    void onLeave() override;
    /// The name by which the tutorial knows the state.
    std::string toString() const override { return "ARMY CENTER"; }

private:
    ArmyCenterView::ArmyCenterState tab_ = ArmyCenterView::STATE_ARMIES;
};

/// The same over the map.
class MapStateCommandCenter : public MapState {
public:
    using MapState::MapState;

    void init(ArmyCenterView::ArmyCenterState tab) { tab_ = tab; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MAP COMMAND CENTER MODE"; }

private:
    ArmyCenterView::ArmyCenterState tab_ = ArmyCenterView::STATE_ARMIES;
};
