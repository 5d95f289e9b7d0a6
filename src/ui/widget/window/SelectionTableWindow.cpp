/*
 * Feeds a horizontal table of items from a list of ids and leaves the look, size and order of the
 * cells to a delegate. The ids have to be pushed and sorted before the window enters the scene,
 * because onEnter builds the table. The table then asks back by index, which is turned into an id,
 * and a touched cell is turned back into an id that itemSelected sends out.
 */
#include "ui/widget/window/SelectionTableWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Label.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"

SelectionTableWindow* SelectionTableWindow::load(SelectionTableDelegate* delegate) {
    auto* window = loadLayout<SelectionTableWindow>("SelectionTableWindow");
    window->delegate_ = delegate;
    return window;
}

void SelectionTableWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("selectionTableLayer", selectionTableLayer_);
    layout.member("selectionLabel", selectionLabel_);
}

void SelectionTableWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTouchPriority(kFirstTouchPriority);
}

void SelectionTableWindow::onEnter() {
    Layer::onEnter();
    // The cells stand in the middle of the well: a table as tall as the well drew its one row along its bottom.
    const engine::Size room = selectionTableLayer_->contentSize();
    const float cellHeight = cellSizeForTable(nullptr).height;
    // Only whole rows count: a room 250 high with cells of 100 gives 2 rows, a table 200 high and
    // a gap of 25 below it. A cell taller than the room makes one row, cut to the room. Without a
    // delegate the cell height is 0 and the table fills the room.
    const float rows = cellHeight > 0 ? std::max(1.0f, std::floor(room.height / cellHeight)) : 1.0f;
    const float height = cellHeight > 0 ? std::min(room.height, rows * cellHeight) : room.height;
    auto* table = MultiColumnTableView::create(this, {room.width, height});
    table->setPosition({0, (room.height - height) / 2});
    table->setDirection(engine::ScrollDirection::Horizontal);
    table->setTouchPriority(kFirstTouchPriority);
    table->setDelegate(this);
    table->setFillOrder(engine::FillOrder::TopDown);
    // Entering again builds a new table, so the former one has to go first.
    selectionTableLayer_->removeAllChildren();
    selectionTableLayer_->addChild(table);
}

void SelectionTableWindow::sortItems() {
    if (delegate_) {
        // compareItems has to be a strict weak ordering; ids that compare equal keep no set order.
        std::sort(ids_.begin(), ids_.end(), [this](int64_t a, int64_t b) { return delegate_->compareItems(a, b); });
    }
}

void SelectionTableWindow::setLabelText(const std::string& text) {
    selectionLabel_->setText(text);
}

engine::Size SelectionTableWindow::cellSizeForTable(engine::TableView*) {
    return delegate_ ? delegate_->cellSizeForTable() : engine::Size();
}

engine::TableCell* SelectionTableWindow::tableCellAtIndex(engine::TableView* table, size_t index) {
    return delegate_ ? delegate_->tableCellAtIndex(table, ids_[index]) : engine::create<engine::TableCell>();
}

void SelectionTableWindow::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (delegate_) {
        itemSelected.emit(delegate_->getIdFromCell(cell));
    }
}
