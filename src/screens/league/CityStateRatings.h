#pragma once

#include "screens/city/CityWindowState.h"

class LeagueTable;

/// Keeps the league table open in a window of one tab.
class CityStateRatings : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    std::string toString() const override { return "CityStateRatings"; }

    int getStartTab() const { return startTab_; }
    /// Used by the next entry only.
    void setStartTab(int tab) { startTab_ = tab; }

private:
    int startTab_ = 0;
};

/// Registers the league table's state and views.
void registerLeagueScreens();
