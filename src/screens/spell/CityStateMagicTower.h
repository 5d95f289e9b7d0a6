#pragma once

#include "screens/city/CityWindowState.h"

/// Keeps the magic tower's spell table open; its shop button goes to the shop's magic stones.
class CityStateMagicTower : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateMagicTower"; }

private:
    void onButtonShopPress();
};

/// Registers the magic tower's state and views.
void registerSpells();
