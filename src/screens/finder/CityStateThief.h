#pragma once

#include "screens/city/CityWindowState.h"

/// Keeps the target finder open over the city. The start tab holds for the next opening only.
class CityStateThief : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void setStartTab(int tab) { startTab_ = tab; }
    int getStartTab() const { return startTab_; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateThief"; }

private:
    int startTab_ = -2;
};
