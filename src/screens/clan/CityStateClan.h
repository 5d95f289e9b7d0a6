#pragma once

#include "screens/city/CityWindowState.h"

class ClanView;

/// Keeps the clan window open over the city, on the player's clan when he has one.
class CityStateClan : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    /// The next opening points a player without a clan at the clan chest.
    void showClanChest() { clanChestRequest_ = true; }
    bool isClanChestRequested() const { return clanChestRequest_; }
    ClanView* getClanView() const { return clanView_; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateClan"; }

private:
    ClanView* clanView_ = nullptr;
    bool clanChestRequest_ = false;
};
