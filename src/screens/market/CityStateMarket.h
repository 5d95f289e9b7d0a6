#pragma once

#include "screens/city/CityState.h"

/// Opens the market window over the city.
class CityStateMarket : public CityState {
public:
    using CityState::CityState;

    void onIn() override;
    std::string toString() const override { return "CityStateMarket"; }
};
