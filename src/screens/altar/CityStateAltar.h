#pragma once

#include <cstdint>
#include <string>

#include "static.pb.h"

#include "screens/city/CityState.h"

class AltarView;
class AltarViewTableCell;
class Building;

/// Keeps an altar's crafting window open over the city. A crafted building is not collected here: its collect closes
/// the window and places the building, and the placement collects it.
class CityStateAltar : public CityState {
public:
    using CityState::CityState;
    ~CityStateAltar() override;

    /// `towerId` above 0 names the captured camp whose altar this is; 0 and -1 mean the current city.
    void init(Building* building, int64_t towerId);
    /// Kept until set again, also for openers that give none.
    void setTabIdStart(int tab) { tabIdStart_ = tab; }
    /// Null while the state is not current.
    AltarView* getAltarView() const { return view_; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateAltar"; }

    void onCraftPress(const go::CraftReceipt& receipt, int count);
    void onSpeedUpPress(AltarViewTableCell* cell);
    void onCollectPress(AltarViewTableCell* cell);
    void collect();

private:
    int cityId() const;

    engine::Ref<AltarView> view_;
    engine::Ref<Building> building_;
    int64_t towerId_ = 0;
    std::string processId_;
    engine::Ref<AltarViewTableCell> heldCell_;
    int tabIdStart_ = -1;
};

/// Registers the altar's state and views.
void registerAltar();
