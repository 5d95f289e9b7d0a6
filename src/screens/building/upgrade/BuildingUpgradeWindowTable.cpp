/*
 * Shows a horizontal strip of building pictures, each with a count label. The table serves its
 * records to the scroll view as a data source; when the view asks for a cell, a reused or newly
 * loaded one is filled from the record at that index. A cell gets the graphics manager once, on
 * loading, and keeps its own renderer from then on.
 */
#include "screens/building/upgrade/BuildingUpgradeWindowTable.h"

#include "ui/layout/LayoutHelper.h"
#include "ui/window/TouchPriorities.h"

namespace {

constexpr engine::Color kNewTypeColor{130, 255, 39};

}  // namespace

void BuildingUpgradeWindowCell::bind(engine::Binder& layout) {
    layout.member("countLabel", countLabel_);
    layout.member("buildingLayer", buildingLayer_);
}

// The layout must be bound before this, since the renderer draws into buildingLayer_.
void BuildingUpgradeWindowCell::setGraphicsManager(std::shared_ptr<GraphicsManager> graphics) {
    renderer_ = std::make_unique<BuildingAnimationRenderer>(buildingLayer_, std::move(graphics));
}

void BuildingUpgradeWindowCell::renderNewBuildingGraphicsData(const NewBuildingGraphicsData& record) {
    countLabel_->setColor(record.noCount ? kNewTypeColor : engine::kWhite);
    countLabel_->setText(record.countText);
    renderer_->renderAnimatedBuildingPicture(record.animation);
}

BuildingUpgradeWindowTable::BuildingUpgradeWindowTable(engine::Layer* layer, std::shared_ptr<GraphicsManager> graphics)
    : graphics_(std::move(graphics)) {
    view_ = engine::TableView::create(this, layer->contentSize());
    view_->setDirection(engine::ScrollDirection::Horizontal);
    view_->setTouchPriority(kWindowContentTouchPriority);
    layer->addChild(view_);
}

BuildingUpgradeWindowTable::~BuildingUpgradeWindowTable() {
    // The layer also holds the view, which can outlive this table and must not ask it for cells
    // afterwards.
    view_->setDataSource(nullptr);
}

void BuildingUpgradeWindowTable::renderGraphicsData(std::vector<NewBuildingGraphicsData> records) {
    records_ = std::move(records);
    view_->reloadData();
}

engine::TableCell* BuildingUpgradeWindowTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    auto* cell = table->dequeueCell<BuildingUpgradeWindowCell>();
    if (!cell) {
        cell = loadLayout<BuildingUpgradeWindowCell>(BuildingUpgradeWindowCell::kLayout);
        if (!cell) {
            return nullptr;
        }
        cell->setGraphicsManager(graphics_);
    }
    // Reused cells still show an older record, so the text, colour and picture are set each time.
    cell->renderNewBuildingGraphicsData(records_[index]);
    return cell;
}
