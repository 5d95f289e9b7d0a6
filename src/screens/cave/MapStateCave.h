#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "screens/map/states/MapWindowState.h"

class CaveView;

/// Keeps the caves window of one map location open, resets the day's caves for diamonds, and opens the attack on a
/// chosen room. Coming back from that attack, the rooms open where they were scrolled to.
class MapStateCave : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    void init(int64_t locationId) { locationId_ = locationId; }
    /// For the attack state, before it comes back here.
    void setRestoreOffset(bool restore) { restoreOffset_ = restore; }
    CaveView* getCaveView() const { return caveView_; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateCave"; }

    /// The price of the next reset of the day's caves.
    static int resetPrice(int resetCounter, int price, int step);

private:
    static constexpr int kResetTag = 5;

    void refresh();
    void openArmy();
    void alertHandler(int tag, engine::Object* price);

    engine::Ref<CaveView> caveView_;
    int64_t locationId_ = 0;
    engine::Point savedOffset_;
    bool restoreOffset_ = false;
};
