#pragma once

#include "screens/city/CityState.h"

/// Keeps the bag open over the city. Closing the bag returns the city to its look state.
class CityStateInventory : public CityState {
public:
    using CityState::CityState;

    /// The bag always opens on its first tab.
    void setStartItem(int64_t /*itemId*/, bool, bool) {}

    void onIn() override;
    void onLeave() override;
    /// The name by which the tutorial knows the state.
    std::string toString() const override { return "CityStateTip"; }
};
