#pragma once

#include <string>

#include "static.pb.h"

#include "engine/base/Ref.h"
#include "screens/city/CityState.h"

class AdvancedWindow;
class AltarView;
class AltarViewTableCell;
class Building;
class MorwickClanRatings;
class MorwickClanView;
class MorwickClanViewFaq;

/// The clan fortress building's window: the event's help, the clan's fortresses, the building's own crafting and the
/// fortress ratings. Crafting here always names the fortress building in the player's current city.
class CityStateMorwickClanView : public CityState {
public:
    enum Tab { kHelp = 1, kFortresses = 2, kRatings = 4, kCraft = 8 };

    using CityState::CityState;
    ~CityStateMorwickClanView() override;

    /// Kept until the next call, and used by every entry.
    void init(Building* fortress);
    Building* getFortress() const { return fortress_; }
    /// Null while the state is not current.
    virtual AltarView* getAltarView() const { return altarView_; }
    MorwickClanView* getClanView() const { return clanView_; }
    AdvancedWindow* getWindow() const { return window_; }
    void setTab(int tabId);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateMorwickClanView"; }
    void onChangeProcesses(Building* building) override;

    void onTabButtonPress(engine::Object* sender);
    void onCraftPress(const go::CraftReceipt& receipt, int count);
    void onSpeedUpPress(AltarViewTableCell* cell);
    void onCollectPress(AltarViewTableCell* cell);

private:
    engine::Ref<AltarView> altarView_;
    engine::Ref<AdvancedWindow> window_;
    engine::Ref<Building> fortress_;
    engine::Ref<MorwickClanViewFaq> faq_;
    engine::Ref<MorwickClanRatings> ratings_;
    engine::Ref<MorwickClanView> clanView_;
};
