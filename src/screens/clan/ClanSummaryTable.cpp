/*
 * Holds the row objects of the clan list and feeds them to a scrolling table view. Rows are
 * collected with addCell, updateTable then creates or reloads the view, and scrollToMe works only
 * once that view exists. The view asks back through the data source methods, which hand out the
 * stored rows themselves instead of recycled cells.
 */
#include "screens/clan/ClanSummaryTable.h"

#include <algorithm>

#include "logic/model/Client.h"
#include "screens/city/HudClearance.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kTablePriority = kFirstTouchPriority + 90;
constexpr float kRowHeight = 68;

}  // namespace

void ClanSummaryTable::addCell(ClanSummaryTableCell* cell) {
    // Inserting at the front gives the newest row index 0, so indices run against the order of
    // adding.
    rows_.insert(rows_.begin(), engine::Ref<ClanSummaryTableCell>(cell));
}

// Searches from index 0, so if an id occurs twice the row added last is found. Returns null when
// no row has the id.
ClanSummaryTableCell* ClanSummaryTable::getCellById(int64_t userId) const {
    const auto found = std::ranges::find_if(rows_, [&](const auto& row) { return row->getUserData().id() == userId; });
    return found == rows_.end() ? nullptr : found->get();
}

void ClanSummaryTable::updateTable() {
    if (rows_.empty()) {
        return;
    }
    // The view is created once, on the first call that finds rows; later calls reload it and keep
    // its offset.
    if (table_) {
        table_->reloadDataKeepingOffset();
        hudClearance::fitToRows(*this);
        return;
    }
    table_ = engine::TableView::create(this, contentSize());
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setAnchor({});
    table_->setPosition({});
    table_->setDelegate(this);
    addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    table_->setTouchEnabled(true);
    hudClearance::growsIntoRoom(*table_);
    hudClearance::fitToRows(*this);
}

void ClanSummaryTable::scrollToMe() {
    if (!table_) {
        return;
    }
    const int64_t playerId = Client::sharedInstance()->getUser().id();
    const auto found =
        std::ranges::find_if(rows_, [&](const auto& row) { return row->getUserData().id() == playerId; });
    const engine::Point smallest = table_->minContentOffset();
    const engine::Point largest = table_->maxContentOffset();
    if (found == rows_.end()) {
        table_->setContentOffsetClamped(smallest);
        return;
    }
    const auto count = static_cast<float>(rows_.size());
    const auto position = static_cast<float>(found - rows_.begin() + 1);
    // The smallest offset shows the top. With 10 rows, index 9 gives share 0 and stays there,
    // while index 4 gives 0.5: between offsets -400 and 0 that is -200.
    const float share = (count - position) / count;
    table_->setContentOffsetClamped({largest.x, smallest.y + (largest.y - smallest.y) * share});
    // The share alone cuts a row near the foot of the list; the least further scroll shows it whole.
    table_->scrollToShow(static_cast<size_t>(found - rows_.begin()));
}

engine::Size ClanSummaryTable::cellSizeForTable(engine::TableView*) {
    return {contentSize().width, kRowHeight};
}

engine::TableCell* ClanSummaryTable::tableCellAtIndex(engine::TableView*, size_t index) {
    return index < rows_.size() ? rows_[index].get() : nullptr;
}
