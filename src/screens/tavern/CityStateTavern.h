#pragma once

#include "screens/city/CityState.h"

/// Opens the tavern window over the city.
class CityStateTavern : public CityState {
public:
    using CityState::CityState;

    void onIn() override;
    std::string toString() const override { return "CityStateTavern"; }
};
