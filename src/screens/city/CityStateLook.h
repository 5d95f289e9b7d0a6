#pragma once

#include "screens/city/CityState.h"

/// The idle state: a tap on a building collects from it or selects it, and offers and queued windows may show.
class CityStateLook : public CityState {
public:
    using CityState::CityState;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "LOOK MODE"; }

    void onClicked(LayerPanZoom* layer, engine::Point point, int tapCount) override;
    void onSelectBuilding(CityBuildingView* view) override;
};
