/*
 * Feeds a scrolling table from a list of row cells. Rows go in first; updateTable() then creates
 * the table view on its first call with rows present, and later calls reload it at the same scroll
 * position.
 */
#include "screens/cave/CaveViewTable.h"

#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kTablePriority = kFirstTouchPriority + 80;

}  // namespace

CaveViewTableCell* CaveViewTableCell::Load() {
    return loadLayout<CaveViewTableCell>("CaveViewTableCell");
}

CaveViewTable::~CaveViewTable() {
    if (table_) {
        // Should the table outlive this layer, it must not ask a destroyed source for rows.
        table_->setDataSource(nullptr);
    }
}

void CaveViewTable::addCell(CaveViewTableCell* row) {
    // A, B, C added in turn are stored as C, B, A, so the first one added has the highest index.
    rows_.insert(rows_.begin(), engine::Ref<CaveViewTableCell>(row));
}

engine::TableCell* CaveViewTable::tableCellAtIndex(engine::TableView*, size_t index) {
    return index < rows_.size() ? rows_[index].get() : nullptr;
}

engine::Size CaveViewTable::cellSizeForTable(engine::TableView*) {
    return rows_.empty() ? engine::Size{kCellWidth, kCellHeight} : rows_.front()->contentSize();
}

void CaveViewTable::updateTable() {
    if (rows_.empty()) {
        return;
    }
    if (!table_) {
        table_ = engine::TableView::create(this, contentSize());
        table_->setDirection(engine::ScrollDirection::Vertical);
        table_->setAnchor({});
        table_->setPosition({0, 0});
        table_->setTouchMode(engine::TouchMode::OneByOne);
        table_->setTouchPriority(kTablePriority);
        table_->setTouchEnabled(true);
        addChild(table_);
        return;
    }
    table_->reloadDataKeepingOffset();
}
