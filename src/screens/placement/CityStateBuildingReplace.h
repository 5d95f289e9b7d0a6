#pragma once

#include "screens/placement/CityPlacementState.h"

/// Moves one of the city's buildings. Its own view is dragged, and always goes back to where it stood: a confirmed move
/// reaches it through the model.
class CityStateBuildingReplace : public CityPlacementState {
public:
    explicit CityStateBuildingReplace(CityView* cityView);
    ~CityStateBuildingReplace() override;

    /// Comes before the switch to this state.
    void init(CityBuildingView* view);
    using CityState::init;

    GridObjectTile* getStartTile() const;
    GridObjectTile* getCaptureTile() const;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "REPLACE"; }

    void okReplace();
    void offReplace() { offInfo(); }
    void keyBackClicked() override { offReplace(); }
    bool checkAccept() override;

    void touchesMoved(const engine::TouchList& touches) override;
    void touchesEnded(const engine::TouchList& touches) override;
    void onClicked(LayerPanZoom* layer, engine::Point point, int tapCount) override;
    void onBuildingRemove(Building* building) override;

private:
    void lift();
    void putBack();

    engine::Weak<CityBuildingView> chosen_;
    engine::Ref<GridObjectTile> startTile_;
    bool removed_ = false;
};
