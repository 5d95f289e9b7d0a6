/*
 * Declares a horizontal table of buildings and its cell. The table owns the records and answers
 * the scroll view's questions about count, size and content from them, while each cell draws one
 * record through its own renderer.
 */
#pragma once

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "engine/text/Label.h"
#include "screens/building/upgrade/BuildingAnimationRenderer.h"

class BuildingUpgradeWindowCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static constexpr char kLayout[] = "BuildingUpgradeWindowCell";

    // Must be called on a loaded cell before any record is rendered, because it creates renderer_.
    void setGraphicsManager(std::shared_ptr<GraphicsManager> graphics);
    void renderNewBuildingGraphicsData(const NewBuildingGraphicsData& record);

private:
    void bind(engine::Binder& layout) override;

    engine::Ref<engine::SystemLabel> countLabel_;
    engine::Ref<engine::Layer> buildingLayer_;
    std::unique_ptr<BuildingAnimationRenderer> renderer_;
};

/// The strip of the buildings that the next level of the hall makes available.
class BuildingUpgradeWindowTable : private engine::TableDataSource {
public:
    /// The strip covers `layer`.
    BuildingUpgradeWindowTable(engine::Layer* layer, std::shared_ptr<GraphicsManager> graphics);
    ~BuildingUpgradeWindowTable() override;

    // Takes the records over and replaces the whole strip with them.
    void renderGraphicsData(std::vector<NewBuildingGraphicsData> records);

private:
    size_t numberOfCellsInTableView(engine::TableView*) override { return records_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override { return {102, 102}; }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;

    std::shared_ptr<GraphicsManager> graphics_;
    std::vector<NewBuildingGraphicsData> records_;
    // A second reference beside the layer's, so the destructor can still reach the view.
    engine::Ref<engine::TableView> view_;
};
