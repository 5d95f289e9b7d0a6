/*
 * Builds the temple window from its layout, fills its two tables and its texts from one shared
 * data object, and moves the window clear of the city's counters. Data comes in through
 * assignDataProcessing, which passes the same object to both tables and listens to its signals; a
 * refresh or a selection then redraws the texts and reloads the tables concerned. The controller
 * comes separately, and a table loads only once it has both. Presses go straight from the buttons
 * and cells to the controller. The tables can be built only after the layout has bound their host
 * layers.
 */
#include "screens/temple/TempleWindow.h"

#include <algorithm>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/temple/TempleTableCells.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/button/LabelButton.h"

namespace {

/// Between the HUD's counters and the window, and between the window and the foot of the screen.
constexpr float kCounterGap = 4;

/// What a node shows in the world: its pictures and texts, with the ribbon and the button that stand out of a frame.
engine::Rect drawnBox(const engine::Node& node) {
    // Plain layers and other containers add nothing of their own, as their size may be larger than
    // what the player sees. Only their visible children count.
    const bool drawn = dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::NineSlice*>(&node) ||
                       dynamic_cast<const engine::Text*>(&node);
    engine::Rect box = drawn ? node.worldBoundingBox() : engine::Rect{};
    for (const engine::Node* child : node.children()) {
        // A hidden child is left out with everything below it. The visibility of the node first
        // passed in is not asked.
        if (const engine::Rect inner = child->isVisible() ? drawnBox(*child) : engine::Rect{};
            inner.size.width > 0 && inner.size.height > 0) {
            // An empty box means that nothing was found yet, so the first real box replaces it.
            // Uniting with the empty one would stretch the result to the world's origin.
            box = box.size.width > 0 && box.size.height > 0 ? box.united(inner) : inner;
        }
    }
    return box;
}

/// Covers the host layer, which holds it from then on.
void placeTable(engine::TableView& table, engine::Layer& host) {
    table.setFillOrder(engine::FillOrder::TopDown);
    table.setDirection(engine::ScrollDirection::Vertical);
    table.setTouchPriority(kWindowContentTouchPriority);
    // The anchor has to count for the middle anchor and the middle position to match. Both tables
    // are created with the host's content size, so centred they cover it exactly.
    table.setIgnoresAnchor(false);
    table.setAnchor({0.5f, 0.5f});
    table.setPosition({host.contentSize().width / 2, host.contentSize().height / 2});
    host.addChild(&table);
}

/// A reused row, or one built from its layout at the corner of its place.
template <class Row>
Row* rowFor(engine::TableView& table) {
    if (Row* row = table.dequeueCell<Row>()) {
        return row;
    }
    // Reached only when the table has no spare row of this type. A null result is passed on, and
    // tableCellAtIndex then gives the table no cell.
    Row* row = loadLayout<Row>(Row::kLayout);
    if (row) {
        row->setPosition({});
        row->setAnchor({});
    }
    return row;
}

}  // namespace

TempleAggregatorUnitTable::TempleAggregatorUnitTable(engine::Layer& host) {
    auto* table = MultiColumnTableView::create(this, host.contentSize());
    table->setColCount(kColumns);
    // The delegate brings the touches on cells to tableCellTouched. The lower table has none,
    // because its rows are used through their own buttons.
    table->setDelegate(this);
    tableView_ = table;
    placeTable(*table, host);
}

// The host layer also holds the table view, which can therefore outlive this object. Its source
// and delegate are cleared so that it never calls into a destroyed one.
TempleAggregatorUnitTable::~TempleAggregatorUnitTable() {
    disconnectViewDataSignal();
    tableView_->setDataSource(nullptr);
    tableView_->setDelegate(nullptr);
}

void TempleAggregatorUnitTable::assignDataProcessing() {
    // Does nothing while the controller is still missing; assignControllerProcessing then makes
    // the first load.
    reloadTableIfInitializationComplete();
    data_->refreshSignal.connect(this, &TempleAggregatorUnitTable::reloadTableIfInitializationComplete);
}

void TempleAggregatorUnitTable::disconnectViewDataSignal() {
    if (data_) {
        data_->refreshSignal.disconnectAll(this);
    }
}

void TempleAggregatorUnitTable::reloadTableIfInitializationComplete() {
    // Each cell needs both the data and the controller, so whichever of the two comes second fills
    // the table.
    if (data_ && controller_) {
        tableView_->reloadData();
    }
}

engine::TableCell* TempleAggregatorUnitTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    // The manager empties the list at the start of a rebuild and signals only at its end, so the
    // table may still know a count that the list no longer has. The check keeps such an index from
    // reading past the end.
    if (!data_ || index >= data_->aggregators.size()) {
        return nullptr;
    }
    auto* row = rowFor<TempleAggregatorTableCell>(*table);
    if (row) {
        // A reused row still shows another unit type, so data and controller are set on every
        // call, not just for a new row.
        row->setViewData(data_->aggregators[index], graphicsManager_);
        row->setViewController(controller_);
    }
    return row;
}

void TempleAggregatorUnitTable::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (auto* row = dynamic_cast<TempleAggregatorTableCell*>(cell)) {
        row->select();
    }
}

TempleAdvancedUnitTable::TempleAdvancedUnitTable(engine::Layer& host) {
    tableView_ = engine::TableView::create(this, host.contentSize());
    placeTable(*tableView_, host);
}

TempleAdvancedUnitTable::~TempleAdvancedUnitTable() {
    disconnectViewDataSignal();
    tableView_->setDataSource(nullptr);
}

void TempleAdvancedUnitTable::assignDataProcessing() {
    reloadTableIfInitializationComplete();
    data_->refreshSignal.connect(this, &TempleAdvancedUnitTable::reloadTableIfInitializationComplete);
    // A selection changes the packs and so the whole content of this table. The upper table does
    // not listen to it: its rows stay the same and each learns of its new frame through its own
    // highlightSignal.
    data_->selectionSignal.connect(this, &TempleAdvancedUnitTable::reloadTableIfInitializationComplete);
}

void TempleAdvancedUnitTable::disconnectViewDataSignal() {
    if (data_) {
        data_->refreshSignal.disconnectAll(this);
        data_->selectionSignal.disconnectAll(this);
    }
}

void TempleAdvancedUnitTable::reloadTableIfInitializationComplete() {
    if (data_ && controller_) {
        tableView_->reloadData();
    }
}

engine::TableCell* TempleAdvancedUnitTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (!data_ || index >= data_->packs.size()) {
        return nullptr;
    }
    auto* row = rowFor<TempleAdvancedTableCell>(*table);
    if (row) {
        row->setViewData(data_->packs[index], graphicsManager_);
        row->setViewController(controller_);
    }
    return row;
}

// The data and the controller may live on after the window, so their connections go first. The
// tables follow while the layers that hold their views are still there.
TempleWindow::~TempleWindow() {
    disconnectViewDataSignal();
    disconnectViewController();
    advancedTable_.reset();
    aggregatorTable_.reset();
}

void TempleWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("aggregatorTableLayer", aggregatorTableLayer_);
    layout.member("advancedTableLayer", advancedTableLayer_);
    layout.member("advancedDescriptionLayer", advancedDescriptionLayer_);
    layout.member("advancedHealthLayer", advancedHealthLayer_);
    layout.member("aggregatorTitleLabel", aggregatorTitleLabel_);
    layout.member("unitNameLabel", unitNameLabel_);
    layout.member("deadUnitDescriptionLabel", deadUnitDescriptionLabel_);
    layout.member("deadUnitCountLabel", deadUnitCountLabel_);
    layout.member("healthUnitDescriptionLabel", healthUnitDescriptionLabel_);
    layout.member("healthUnitPriceLabel", healthUnitPriceLabel_);
    layout.member("healthUnitButton", healthUnitButton_);
    layout.member("emptyHeaderLabel", emptyHeaderLabel_);
    layout.member("emptyLabel", emptyLabel_);
}

void TempleWindow::onLayoutLoaded() {
    textureWindow_->setTouchPriority(kWindowTouchPriority);
    textureWindow_->setTouchPriorityCloseButton(kWindowButtonTouchPriority);
    // The tables take their size from the bound layers, so they cannot be made any earlier. They
    // have neither data nor controller yet and stay empty.
    aggregatorTable_ = std::make_shared<TempleAggregatorUnitTable>(*aggregatorTableLayer_);
    advancedTable_ = std::make_shared<TempleAdvancedUnitTable>(*advancedTableLayer_);
    emptyLabel_->setWrapWidth(advancedTableLayer_->contentSize().width);
    emptyLabel_->setAlignment(engine::TextAlign::Center);
    setTouchPriority(kWindowContentTouchPriority);
}

void TempleWindow::onEnter() {
    engine::Layer::onEnter();
    // Done on entering, since the window needs a parent and its place in the scene before its box
    // can be compared with the counters.
    keepCountersInSight();
}

void TempleWindow::keepCountersInSight() {
    // On a screen as short for its width as a tablet's the window reaches the counters at the top right and the shield
    // under them. It then stands lower, between them and the foot of the screen, and a little smaller where even that
    // leaves too little room.
    const CityView* city = CityView::current();
    if (!city || !parent()) {
        return;
    }
    const engine::Rect drawn = drawnBox(*this);
    const float gap = scaled(kCounterGap);
    // Without a counter in the way the limit is the top of the screen.
    float band = engine::Director::instance().visibleSize().height;
    for (const engine::Node* counter : {static_cast<const engine::Node*>(city->getHud().getResourcePanel()),
                                        static_cast<const engine::Node*>(city->getHud().getShieldBar())}) {
        if (!counter || !counter->isVisible()) {
            continue;
        }
        const engine::Rect box = counter->worldBoundingBox();
        // Only a counter that shares some width with the window sets a limit; one that stands
        // wholly to its side, or just touches its edge, does not. The lowest such counter wins.
        if (box.minX() < drawn.maxX() && drawn.minX() < box.maxX()) {
            band = std::min(band, box.minY() - gap);
        }
    }
    // A window that already fits stays as it is, so entering again does not shrink it further.
    // With no room above the gap the factor would be zero or negative, and the window is left
    // alone too.
    if (drawn.maxY() <= band || band <= gap) {
        return;
    }
    const float middle = parent()->toWorld(position()).y;
    // Never enlarges. With a band of 544, a gap of 4 and a window drawn from 20 to 620, the factor
    // is 540 / 600 = 0.9.
    const float factor = std::min(1.f, (band - gap) / drawn.size.height);
    // Scaling keeps the window's position fixed, so its top is worked out from there. In the same
    // example, with the position at 320, the top comes to 320 + 300 * 0.9 = 590. The window then
    // moves by 544 - 590 = -46, which puts its top at 544 and its foot at 4, just the gap.
    const float top = middle + (drawn.maxY() - middle) * factor;
    setScale(scale() * factor);
    // The shift is measured in world units, so the position goes to the world and back. Adding it
    // to the local position would be wrong under a scaled parent.
    const engine::Point moved = parent()->toLocal(parent()->toWorld(position()) + engine::Point{0, band - top});
    setPosition(moved);
}

void TempleWindow::assignDataProcessing() {
    textureWindow_->setTextHeader(data_->windowTitle);
    aggregatorTitleLabel_->setText(data_->aggregatorTitle);
    // Both tables get the very object that the window holds, so one signal from the manager
    // reaches all three.
    aggregatorTable_->setViewData(data_, graphicsManager_);
    advancedTable_->setViewData(data_, graphicsManager_);
    renderAdvancedData();
    connectViewDataSignal();
}

void TempleWindow::renderAdvancedData() {
    if (data_->isAdvancedEmpty) {
        renderEmptyAdvancedData();
    } else {
        renderFilledAdvancedData();
    }
}

void TempleWindow::renderFilledAdvancedData() {
    // This method and renderEmptyAdvancedData switch the same four nodes in opposite ways, because
    // the window can go from one state to the other and back while open. A node added to one has
    // to be added to the other.
    emptyLabel_->setVisible(false);
    emptyHeaderLabel_->setVisible(false);
    advancedDescriptionLayer_->setVisible(true);
    advancedHealthLayer_->setVisible(true);
    unitNameLabel_->setText(data_->unitName);
    deadUnitDescriptionLabel_->setText(data_->deadUnitDescription);
    deadUnitCountLabel_->setText(data_->deadUnitCount);
    healthUnitDescriptionLabel_->setText(data_->healthUnitDescription);
    healthUnitPriceLabel_->setText(data_->healthUnitPrice);
    healthUnitButton_->setText(data_->healthUnitButtonText);
}

void TempleWindow::renderEmptyAdvancedData() {
    advancedDescriptionLayer_->setVisible(false);
    advancedHealthLayer_->setVisible(false);
    emptyLabel_->setVisible(true);
    emptyLabel_->setText(data_->emptyText);
    emptyHeaderLabel_->setVisible(true);
    emptyHeaderLabel_->setText(data_->emptyHeader);
}

void TempleWindow::connectViewDataSignal() {
    // Both signals lead to the same redraw: a new hospital list may empty the lower part or fill
    // it, and a selection changes its unit type.
    data_->selectionSignal.connect(this, &TempleWindow::renderAdvancedData);
    data_->refreshSignal.connect(this, &TempleWindow::renderAdvancedData);
}

void TempleWindow::disconnectViewDataSignal() {
    if (data_) {
        data_->selectionSignal.disconnectAll(this);
        data_->refreshSignal.disconnectAll(this);
    }
}

void TempleWindow::connectViewController() {
    // The tables usually have their data by now, and setting the controller completes their first
    // load.
    advancedTable_->setViewController(controller_);
    aggregatorTable_->setViewController(controller_);
    using Controller = TempleWindowController;
    textureWindow_->closeRequested.connect(controller_.get(), &Controller::closeWindow);
    healthUnitButton_->clickSignal.connect(controller_.get(), &Controller::healthSelectedUnits);
}

void TempleWindow::disconnectViewController() {
    // The connections were made with the controller as receiver, so they are found by its pointer.
    // Without a controller there is nothing to undo.
    if (controller_) {
        textureWindow_->closeRequested.disconnectAll(controller_.get());
        healthUnitButton_->clickSignal.disconnectAll(controller_.get());
    }
}

void TempleWindowFactory::registerNoWindowLoaders() {
    // The rows are not windows and are loaded one by one in rowFor, so their layouts have to be
    // registered before a table asks for its first cell.
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<TempleAggregatorTableCell>(TempleAggregatorTableCell::kLayout);
    registry.add<TempleAdvancedTableCell>(TempleAdvancedTableCell::kLayout);
}
