#pragma once

#include <set>

#include "logic/model/window/WindowManagerOld.h"
#include "screens/map/states/MapWindowState.h"

/// Shows the windows of the auto-show queue that belong to the map, one at a time, whenever the map is idle: the
/// player's rare drop and another player's epic drop.
class MapStateAutoShow : public MapWindowState {
public:
    static constexpr float kCheckSeconds = 0.1f;

    explicit MapStateAutoShow(MapView* mapView);
    ~MapStateAutoShow() override;

    /// Starts and ends the look at the queue, which runs whatever the current state.
    void activate();
    void disactivate();
    void checkQuene(float seconds = 0);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateAutoShow"; }

private:
    using Kind = WindowManagerOld::AutoShowWindowType;

    const std::set<Kind> handledTypes_{WindowManagerOld::RARE_DROP, WindowManagerOld::EPIC_DROP};
    Kind showType_{};
};
