#pragma once

#include "screens/map/states/MapWindowState.h"

class CoordInputView;

/// Shows the coordinate window over the map, to look at any cell.
class MapStateCoordInput : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateCoordInput"; }

    CoordInputView* getCoordView() const { return coordView_; }

private:
    CoordInputView* coordView_ = nullptr;
};
