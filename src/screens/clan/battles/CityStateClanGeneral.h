#pragma once

#include <string>

#include "screens/city/CityWindowState.h"

class AdvancedWindow;
class ClanView;

/// Keeps the clan window of a general open over the city: the clan's marches under way and its fights, a tab each.
class CityStateClanGeneral : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateClanGeneral"; }

    void onClose() { offInfo(); }
    /// Null while the state is not current.
    ClanView* getClanView() const { return clanView_; }
    AdvancedWindow* getFrame() const;

private:
    ClanView* clanView_ = nullptr;
};

/// Registers the clan's activity and battles tabs and the general's clan window.
void registerClanBattleScreens();
