#pragma once

#include <cstdint>
#include <string>

#include "static.pb.h"

#include "screens/map/MapState.h"

class AltarView;
class AltarViewTableCell;
class Building;
class CampStructWrapper;

/// The altar of a camp that the player holds, over the map, with the camp's remaining time in its header. Its crafts
/// name the camp as the city that they act in.
class MapStateAltar : public MapState {
public:
    using MapState::MapState;
    ~MapStateAltar() override;

    /// `towerId` 0 means the player's current city.
    void init(Building* building, int64_t towerId);
    void init(CampStructWrapper* wrapper);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateAltar"; }

    AltarView* getAltarView() const { return altarView_; }

    void onCraftPress(const go::CraftReceipt& receipt, int count);
    void onSpeedUpPress(AltarViewTableCell* cell);
    void onCollectPress(AltarViewTableCell* cell);

private:
    int cityId() const;
    void collect();
    void alertHandler(int tag, engine::Object* object);

    engine::Ref<AltarView> altarView_;
    engine::Ref<Building> altarBuilding_;
    engine::Ref<CampStructWrapper> campWrapper_;
    int64_t towerId_ = 0;
    engine::Ref<AltarViewTableCell> collectCell_;
    std::string collectFtId_;
};
