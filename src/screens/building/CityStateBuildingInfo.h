#pragma once

#include "screens/city/CityState.h"

/// Opens the upgrade window of a building. Closing that window returns the scene to its look state.
class CityStateBuildingInfo : public CityState {
public:
    using CityState::CityState;

    /// Holds for every entry until the next call.
    void init(int /*cityId*/, int buildingId) { buildingId_ = buildingId; }
    using CityState::init;

    void onIn() override;
    std::string toString() const override { return "BUILDING INFO"; }

private:
    int buildingId_ = 0;
};
