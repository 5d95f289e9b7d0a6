#pragma once

#include "logic/model/window/WindowManagerOld.h"
#include "screens/city/CityState.h"
#include "screens/city/building/CityBuildingView.h"

/// A building is selected and its menu is open, until the next tap or movement. The state also takes the reply to a
/// random teleport, whichever state is current.
class CityStateBuildingIn : public CityState, public BackButtonInterface {
public:
    explicit CityStateBuildingIn(CityView* cityView);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "BUILDING IN"; }

    void onSelectBuilding(CityBuildingView* view) override;
    void gotoWarehouse();

    void keyBackClicked() override { offInfo(); }
    void onClicked(LayerPanZoom*, engine::Point, int) override { offInfo(); }
    void touchesBegan(const engine::TouchList& touches) override;
    void touchesMoved(const engine::TouchList&) override { offInfo(); }
    void touchesEnded(const engine::TouchList& touches) override;
    void touchesCancelled(const engine::TouchList& touches) override;

    void onBuildingUpdate(Building* building) override;
    void onChangeProcesses(Building* building) override { onBuildingUpdate(building); }
    void onBuildingRemove(Building* building) override;

private:
    bool isSelected(const Building& building) const;
    bool holdsCapturedTouch(const engine::TouchList& touches) const;
    void releaseTouch();
    void onRandomTeleport(const GameServer::rttiMsg& envelope);
    void alertHandler() { keyBackClicked(); }
    // Mends a Yes that did nothing: the refusal for a raid on its way asks the player to stay and defend the city, and
    // its Yes opens the garrison, as it does on the map.
    void defendHandler();

    engine::Ref<CityBuildingView> selected_;
    /// A finger on the selected building, which keeps the camera still.
    engine::Ref<engine::Touch> captured_;
};
