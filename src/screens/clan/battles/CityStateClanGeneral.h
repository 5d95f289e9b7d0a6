#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "screens/city/CityState.h"

class AdvancedWindow;
class ClanActivityLayer;
class ClanBattlesLayer;

/// The clan window of a general: the marches under way and the fights of the clan, a tab each.
class CityStateClanGeneral : public CityState {
public:
    enum Tab { kActivity = 4, kBattles = 5 };

    using CityState::CityState;
    ~CityStateClanGeneral() override;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateClanGeneral"; }

    void onTabButtonPress(engine::Object* sender);
    void onClose() { offInfo(); }
    AdvancedWindow* getWindow() const { return window_; }
    ClanActivityLayer* getActivity() const { return activity_; }
    /// Null until the battles tab has been opened once.
    ClanBattlesLayer* getBattles() const { return battles_; }

private:
    void switchTab(int tab);

    engine::Ref<AdvancedWindow> window_;
    engine::Ref<engine::Layer> content_;
    engine::Ref<ClanActivityLayer> activity_;
    engine::Ref<ClanBattlesLayer> battles_;
};

/// Registers the clan's activity and battles tabs and the general's clan window.
void registerClanBattleScreens();
