#pragma once

#include <cstdint>
#include <string>

#include "screens/placement/CityPlacementState.h"

class GridObjectView;
struct TutorialNodeFilter;

/// Places a new, stored or crafted building: a preview stands on the grid until the player confirms or cancels.
/// Say what to place, then switch to the state.
class CityStateBuildingBuild : public CityPlacementState {
public:
    explicit CityStateBuildingBuild(CityView* cityView);

    /// A new building.
    void setBuildingTypeID(int64_t typeId) { typeId_ = typeId; }
    int64_t getBuildingTypeID() const { return typeId_; }
    /// A building of the warehouse.
    void init(int64_t typeId, int level, int buildingId);
    /// The product of a finished process of the altar `buildingId`.
    void init(int64_t typeId, const std::string& processId, int buildingId);
    using CityState::init;

    GridObjectTile* getCapTile() const;
    void setCapTile(GridObjectTile* tile);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "BUILD"; }

    void confirmBuild();
    /// The answer of the price alerts. `price` is a boxed number of diamonds, or null for none.
    void confirmBuildForMoney(int tag, engine::Object* price);
    void rejectBuild();
    void keyBackClicked() override { rejectBuild(); }
    bool checkAccept() override;

    void touchesMoved(const engine::TouchList& touches) override;
    void touchesEnded(const engine::TouchList& touches) override;
    void onClicked(LayerPanZoom* layer, engine::Point point, int tapCount) override;

private:
    struct GridStep {
        int x = 0;
        int y = 0;
    };

    /// False when there is no room on the defence terrain.
    bool showPreview(const go::BuildingType& type);
    /// The fitting tile nearest to the middle of the screen, or that middle when none is `found`.
    GridObjectTile* generateBestPosition(bool& found);
    GridObjectTile* searchAround(const GridObjectView& ground, const GridObjectTile& start);
    GridObjectTile* testPosition(const GridObjectView& ground, int x, int y);
    /// Whether buildings drawn in front would hide much of the new one at that place, while the lessons propose it.
    bool isHiddenAt(int x, int y) const;
    GridObjectTile* nextTileOfSeries() const;
    void correctLookTo(engine::Point point);
    void showButtons();

    void confirmNewBuilding();
    void continueSeries();
    void alertCannon(int tag);
    void passBuildingViewToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) const;

    int64_t typeId_ = 0;
    int level_ = 0;
    /// 0 for a new building.
    int buildingId_ = 0;
    std::string processId_;
    bool accepted_ = false;
    bool cancelsOnClick_ = false;

    /// How many of a repeatable type have been placed in a row, counting up to 2, from when the step is known.
    int placementCount_ = 0;
    GridStep placementStep_;
    GridStep lastPlaced_;
    /// Set while the state is left only to be entered for the next of the series.
    bool continuesSeries_ = false;
};
