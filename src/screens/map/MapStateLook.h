#pragma once

#include "screens/map/MapState.h"

/// The idle state of the map: the player pans and zooms, and a tap on a location opens its actions.
class MapStateLook : public MapState {
public:
    using MapState::MapState;

    void onIn() override;
    void onClicked(LayerPanZoom* layer, engine::Point point, int taps) override;
    std::string toString() const override { return "MAP LOOK MODE"; }
};
