#pragma once

#include "screens/map/MapState.h"

/// Keeps the bag open over the map. Closing the bag returns the map to its look state.
class MapStateInventory : public MapState {
public:
    using MapState::MapState;

    /// The bag always opens on its first tab.
    void setStartItem(int64_t /*itemId*/, bool, bool) {}

    void onIn() override;
    void onLeave() override;
    /// The name by which the tutorial knows the state, the same as in the city.
    std::string toString() const override { return "CityStateTip"; }
};
