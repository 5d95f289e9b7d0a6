#pragma once

#include <string>

#include "logic/model/informer/JarChangeInterface.h"
#include "logic/net/Router.h"
#include "screens/map/MapStateId.h"
#include "ui/widget/LayerPanZoom.h"

class MapView;

/// One way of interacting with the world map. The scene owns one of each for its whole life and hands the camera's
/// input and the jar's process changes to the current one; what a state does not override is dropped.
class MapState : public Router::RouterListener, public LayerPanZoomDelegate, public JarChangeInterface {
public:
    explicit MapState(MapView* mapView) : mapView(mapView) {}

    virtual void onIn() {}
    /// Also comes when the scene is destroyed.
    virtual void onLeave() {}
    void onClicked(LayerPanZoom*, engine::Point, int /*taps*/) override {}
    void onMoved(LayerPanZoom*, engine::Point) override {}
    void onTouchBegan(LayerPanZoom*, engine::Point) override {}
    void onMoveEnd(LayerPanZoom*, engine::Point) override {}
    void onScaleChange(LayerPanZoom*, float /*scale*/) override {}
    /// The name that the state reports.
    virtual std::string toString() const { return "undefined map state"; }

    /// Makes the look state current, as a window's close does.
    void offInfo();

protected:
    MapView* const mapView;
};
