/*
 * Shows stored buildings as a scrolling grid of cells. The owner loads cells, gives each its
 * building and then its count, adds them to the table and calls `updateTable`, which creates the
 * inner table view on first use and reloads it afterwards. The inner view then asks back for the
 * number, size and content of its cells. A touch on a cell goes to the owner's handler, while the
 * info button opens the building's description directly.
 */
#include "screens/warehouse/WarehouseViewTable.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/content/ShaderCollection.h"
#include "logic/core/FormatText.h"
#include "logic/model/city/Building.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"

namespace {

constexpr TextId kLevelText{1594450};
constexpr int kPictureZOrder = 10;
constexpr unsigned kColumns = 3;
constexpr engine::Size kCellSize{128, 145};
/// The saturation shader takes its settings from the colour.
constexpr engine::Color kDesaturated{0, 0, 127};
constexpr engine::Color kDimmed{166, 166, 166};

}  // namespace

WarehouseViewTableCell* WarehouseViewTableCell::LOAD(int priority) {
    auto* cell = loadLayout<WarehouseViewTableCell>("WarehouseViewTableCell");
    // A lower number is asked first: with a table at 90 the button gets 89, so a press on it is
    // not taken as a touch on the cell.
    cell->buttonInfo_->setTouchPriority(kFirstTouchPriority + (priority - 1));
    return cell;
}

// The strings are the names used in the layout file, so a member renamed here needs no change
// there, but a changed string does.
void WarehouseViewTableCell::bind(engine::Binder& layout) {
    layout.member("labelTitle", labelTitle_);
    layout.member("layerPicture", layerPicture_);
    layout.member("levelLabel", levelLabel_);
    layout.member("cellButton", cellButton_);
    layout.member("labelCount", labelCount_);
    layout.member("buttonInfo", buttonInfo_);
    layout.selector("onInfoButtonPress", &WarehouseViewTableCell::onInfoButtonPress);
}

void WarehouseViewTableCell::setBuilding(const go::Building& building) {
    // The cell keeps its own copy, which the info button and `getBuilding` read later.
    building_ = building;
    levelLabel_->setText(formatText(locString(kLevelText), building.level()));
    // For an unknown type only the level changes; title and picture stay as they were. A title id
    // of 0 gives an empty title.
    if (const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), building.buildingtypeid())) {
        labelTitle_->setText(type->titleid() ? locString(TextId{type->titleid()}) : "");
        setBuildingPicture(type->id(), building.level(),
                           {static_cast<float>(type->width()), static_cast<float>(type->height())});
    }
}

void WarehouseViewTableCell::setBuildingPicture(int64_t typeId, int level, engine::Size tiles) {
    // A cell can be given another building, so the old picture goes first; otherwise the two would
    // lie on top of each other.
    layerPicture_->removeChild(picture_);
    picture_ = AnimationLayer::create();
    CityBuildingView::initAnimationLayer(picture_, typeId, level);
    const engine::Size room = layerPicture_->contentSize();
    const engine::Size size = picture_->contentSize();
    picture_->setPosition({room.width / 2, 0});
    // With a known footprint the picture is scaled by its tiles, not by its own size, so buildings
    // of equal width match. In a layer 102 wide, 4 tiles of 42.5 make 170, which gives a scale of
    // 0.6. `LayoutHelper::init` must have run, since the tile width is 0 before that.
    if (tiles.width != 0) {
        const float tileWidth = GraphicUtils::LayoutHelper::sharedInstance()->getFullTileSize().width;
        picture_->setScale(room.width / (tiles.width * tileWidth));
    } else if (size.width > 0 && size.height > 0) {
        // The smaller ratio keeps the whole picture inside the layer, and the check on the size
        // avoids a division by zero.
        picture_->setScale(std::min(room.width / size.width, room.height / size.height));
    }
    layerPicture_->addChild(picture_, kPictureZOrder);
    picture_->setAnimation(Settings::sharedInstance()->getAnimatedBuildingInfo());
}

void WarehouseViewTableCell::setItemTypeCount(int count, int maximum) {
    labelCount_->setText(formatText("%d/%d", count, maximum));
    // Call this after `setBuilding`, which makes the picture anew and without grey. A count of 2/2
    // is greyed, 1/2 is not, and a maximum below 1 never greys.
    if (!picture_ || maximum < 1 || count != maximum) {
        return;
    }
    if (engine::ShaderProgram* shader = ShaderCollection::current().getProgramm(ShaderCollection::SATURATION)) {
        picture_->setShader(shader);
        picture_->setColor(kDesaturated);
    } else {
        // Without the shader the picture is merely darkened.
        picture_->setColor(kDimmed);
    }
}

void WarehouseViewTableCell::onInfoButtonPress() {
    BuildingDescriptionView::Load()->setBuilding(Building::create(building_.level(), building_.buildingtypeid()),
                                                 false);
}

WarehouseLineCell* WarehouseLineCell::LOAD() {
    return loadLayout<WarehouseLineCell>("WarehouseLineCell");
}

void WarehouseViewTable::updateTable() {
    if (cells_.empty()) {
        return;
    }
    if (table_) {
        // The table view is kept, and so is the place to which the player has scrolled.
        reload(0);
        return;
    }
    // The size of this layer is read only here, so it must be set before the first cells are
    // shown.
    table_ = MultiColumnTableView::create(this, contentSize());
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setColCount(kColumns);
    table_->setAnchor({});
    table_->setDelegate(this);
    addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kFirstTouchPriority + kTouchPriority);
    table_->setTouchEnabled(true);
}

void WarehouseViewTable::removeCell(WarehouseViewTableCell* cell) {
    if (table_ && std::erase_if(cells_, [&](const auto& each) { return each.get() == cell; }) > 0) {
        reload(cellSizeForTable(table_).height);
    }
}

void WarehouseViewTable::reload(float scrollBy) {
    table_->reloadDataKeepingOffset({0, scrollBy});
}

engine::TableCell* WarehouseViewTable::tableCellAtIndex(engine::TableView*, size_t index) {
    // A last row need not be full: with four cells in three columns, places 4 and 5 get null.
    return index < cells_.size() ? cells_[index].get() : nullptr;
}

engine::Size WarehouseViewTable::cellSizeForTable(engine::TableView*) {
    return {scaled(kCellSize.width), scaled(kCellSize.height)};
}

void WarehouseViewTable::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    // The handler may close the window.
    keepUntilFrameEnd();
    // The cast holds because `addCell` accepts no other class of cell.
    cellHandler_(static_cast<WarehouseViewTableCell*>(cell));
}
