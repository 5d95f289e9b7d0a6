#pragma once

#include <string>

#include "logic/model/informer/CityChangeInterface.h"
#include "logic/net/Router.h"
#include "screens/city/CityStateId.h"
#include "ui/widget/LayerPanZoom.h"

class CityBuildingView;
class CityView;

namespace mclient {
class Army;
}

/// One way of interacting with the city. The scene owns one of each for its whole life, and hands input and the
/// model's events to the current one; what a state does not override is dropped.
///
/// `touchesBegan` and its relatives arrive only while the state has turned the scene's touches on.
class CityState : public CityChangeInterface, public Router::RouterListener, public LayerPanZoomDelegate {
public:
    explicit CityState(CityView* cityView) : cityView_(cityView) {}

    virtual void onIn() {}
    /// Also comes when the scene is destroyed, where switching to another state does nothing.
    virtual void onLeave() {}
    /// The name that the tutorial waits for.
    virtual std::string toString() const { return "undefined"; }

    void onClicked(LayerPanZoom*, engine::Point, int /*tapCount*/) override {}
    void onMoved(LayerPanZoom*, engine::Point) override {}
    void onTouchBegan(LayerPanZoom*, engine::Point) override {}
    void onMoveEnd(LayerPanZoom*, engine::Point) override {}

    virtual void onSelectBuilding(CityBuildingView*) {}
    virtual void onSetBuilding(CityBuildingView*) {}
    virtual void onMoveBuilding(CityBuildingView*) {}

    /// Comes in place of `onMaxResAmountChange`.
    virtual void onResMaxAmountChange(cm::Resource, int64_t /*maximum*/) {}
    virtual void onArmyUpdate(mclient::Army*) {}
    virtual void onArmyAdd(mclient::Army*) {}
    virtual void onArmyRemove(mclient::Army*) {}

    void switchState(CityState& next);
    /// These two return to the look state.
    void offInfo();
    void clickClose() { offInfo(); }

protected:
    CityView* const cityView_;
};
