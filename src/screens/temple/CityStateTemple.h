#pragma once

#include "screens/city/CityState.h"

/// Opens the temple over the city. The window stack owns the window from then on, and closing it returns the city to
/// its look state.
class CityStateTemple : public CityState {
public:
    using CityState::CityState;

    void onIn() override;
    std::string toString() const override { return "CityStateTemple"; }
};
