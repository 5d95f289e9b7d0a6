/*
 * Feeds a horizontal table from a list of tiles that it keeps alive itself. Tiles are added first
 * and appear after updateTable(). A press travels from the tile's button through its callback to
 * cellTouched() and on to tableCellTouched(), which opens the unit's description.
 */
#include "screens/army/PostViewLetterCellFightTable.h"

#include <algorithm>

#include "screens/army/PostViewUnitCell.h"
#include "screens/army/UnitInfoView.h"

PostViewLetterCellFightTable::~PostViewLetterCellFightTable() {
    // The table was created with this object as its data source, so the link is cut in case the
    // table outlives it.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
    }
}

void PostViewLetterCellFightTable::addCell(PostViewUnitCell* cell) {
    if (!cell) {
        return;
    }
    cell->setCallback(engine::EventHandler(this, &PostViewLetterCellFightTable::cellTouched));
    cells_.emplace_back(cell);
}

void PostViewLetterCellFightTable::updateTable() {
    if (tableView_) {
        tableView_->reloadData();
        return;
    }
    // The size is taken once, here, so the content size must be set before the first call; later
    // calls just reload.
    tableView_ = engine::TableView::create(this, contentSize());
    tableView_->setDirection(engine::ScrollDirection::Horizontal);
    tableView_->reloadData();
    tableView_->setPosition({0, 0});
    tableView_->setAnchor({0, 0});
    // A tile's own button reports its press; as the table's delegate too, a tap would describe the unit twice.
    addChild(tableView_);
    tableView_->setTouchEnabled(false);
    tableView_->setTouchMode(engine::TouchMode::OneByOne);
    tableView_->setTouchPriority(kTablePriority);
    tableView_->setTouchEnabled(true);
}

void PostViewLetterCellFightTable::clearTable() {
    setVisible(false);
    // The table is not reloaded here and may still ask by its former count, which is why the index
    // is checked in the methods that look up a tile.
    cells_.clear();
}

PostViewUnitCell* PostViewLetterCellFightTable::getCellById(int64_t id) const {
    for (const auto& cell : cells_) {
        if (!cell) {
            break;
        }
        if (cell->getCellId() == id) {
            return cell;
        }
    }
    return nullptr;
}

size_t PostViewLetterCellFightTable::numberOfCellsInTableView(engine::TableView*) {
    return cells_.size();
}

engine::TableCell* PostViewLetterCellFightTable::tableCellAtIndex(engine::TableView*, size_t index) {
    return index < cells_.size() ? cells_[index].get() : nullptr;
}

engine::Size PostViewLetterCellFightTable::tableCellSizeForIndex(engine::TableView*, size_t index) {
    return index < cells_.size() ? cells_[index]->getContentSize() : engine::Size{};
}

// The first tile stands for the rest; an empty table gives a default size.
engine::Size PostViewLetterCellFightTable::cellSizeForTable(engine::TableView* table) {
    return tableCellSizeForIndex(table, 0);
}

void PostViewLetterCellFightTable::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (auto* unitCell = dynamic_cast<PostViewUnitCell*>(cell)) {
        UnitInfoView::Load()->setUnitAttack(unitCell->getCellId(), unitCell->getLevel());
    }
}

void PostViewLetterCellFightTable::cellTouched(engine::Object* sender) {
    if (auto* cell = dynamic_cast<engine::TableCell*>(sender)) {
        tableCellTouched(tableView_, cell);
    }
}
