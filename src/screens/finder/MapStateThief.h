#pragma once

#include "screens/map/states/MapWindowState.h"

/// Keeps the target finder open over the map. The start tab holds for the next opening only.
class MapStateThief : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    void setStartTab(int tab) { startTab_ = tab; }
    int getStartTab() const { return startTab_; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateThief"; }

private:
    int startTab_ = -2;
};
