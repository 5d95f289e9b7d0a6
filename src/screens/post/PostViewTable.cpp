/*
 * Feeds a scrolling list with mail or revenge rows. cells_ holds light records that carry a letter
 * or a revenge record, a size and a target; the rows on screen are separate objects, built from
 * those records when the table view asks for an index. Changes to cells_ must therefore be
 * followed by a reload, which the methods here do once the view exists. The delegate's current tab
 * decides which sort of row is built.
 */
#include "screens/post/PostViewTable.h"

#include <algorithm>

#include "logic/model/mail/Letter.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewLetterCellFight.h"
#include "screens/post/PostViewLetterCellPrivate.h"
#include "screens/post/PostViewLetterCellSystem.h"
#include "screens/post/PostViewRevengeCell.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kDeleteText{24683};
constexpr TextId kFavoriteText{24686};
constexpr TextId kUnfavoriteText{24729};
constexpr TextId kReplyText{25086};
constexpr TextId kOpenFightText{28144};
constexpr TextId kRevengeText{1049379};
constexpr TextId kEditText{1066269};
constexpr TextId kGoToText{1066266};
constexpr engine::Size kFallbackSize{490, 110};

}  // namespace

// The view is made at the first call that finds cells, so an empty list has none; later calls just
// reload it.
void PostViewTable::updateTable(bool) {
    if (table_) {
        table_->reloadData();
        return;
    }
    if (cells_.empty()) {
        return;
    }
    table_ = engine::TableView::create(this, contentSize());
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setPosition({});
    table_->setAnchor({});
    table_->setDelegate(this);
    addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kFirstTouchPriority + kTouchPriority);
    table_->setTouchEnabled(true);
    hudClearance::growsIntoRoom(*table_);
}

// The view itself is kept and reloaded as empty, ready for the next cells.
void PostViewTable::clearTable() {
    cells_.clear();
    if (table_) {
        table_->reloadData();
    }
}

// Before the view exists, cells are just collected and appear with updateTable.
void PostViewTable::addCell(PostViewLetterCell* cell) {
    cells_.emplace_back(cell);
    if (table_) {
        // Mends rows that moved a row down under the finger: filled from the bottom, the last row comes in over them.
        // A list that showed all its rows has no room above them to hold the new one out of sight: it keeps its top.
        reloadScrolledBy(showsAllRows() ? -cell->getCellSize().height : 0);
    }
}

void PostViewTable::removeCell(PostViewLetterCell* cell) {
    // Compared by pointer, so it takes a record from this table, such as getCellById gives, and
    // not a row on screen. One that is not in the list is ignored.
    const auto found = std::ranges::find(cells_, cell, [](const auto& each) { return each.get(); });
    if (found == cells_.end()) {
        return;
    }
    // Read before the erase, which may release the cell.
    const float height = cell->getCellSize().height;
    cells_.erase(found);
    if (table_) {
        // The scroll offset shifts by the height of the row that went, 110 for a row of 110.
        reloadScrolledBy(height);
    }
}

void PostViewTable::reloadScrolledBy(float dy) {
    table_->reloadDataKeepingOffset({0, dy});
}

// A linear search that gives the first match or null. The list goes on owning the cell, so the
// pointer should not be kept past its removal.
PostViewLetterCell* PostViewTable::getCellById(int64_t id) const {
    const auto found = std::ranges::find(cells_, id, [](const auto& each) { return each->getCellId(); });
    return found == cells_.end() ? nullptr : found->get();
}

std::vector<int64_t> PostViewTable::getAllCellIds() const {
    std::vector<int64_t> ids;
    for (const auto& cell : cells_) {
        ids.push_back(cell->getCellId());
    }
    return ids;
}

engine::Size PostViewTable::tableCellSizeForIndex(engine::TableView*, size_t index) {
    // The size comes from the record, not from a built row, so it must already agree with what
    // letterRow will build; letterRowSize works it out.
    return index < cells_.size() ? cells_[index]->getCellSize()
                                 : engine::Size{scaled(kFallbackSize.width), scaled(kFallbackSize.height)};
}

engine::TableCell* PostViewTable::tableCellAtIndex(engine::TableView*, size_t index) {
    // Without a delegate the tab is unknown, so no row can be chosen.
    if (index >= cells_.size() || !delegate_) {
        return nullptr;
    }
    const PostViewLetterCell& record = *cells_[index];
    return delegate_->getCurrentTab() == PostView::kRevengeTab ? revengeRow(record) : letterRow(record);
}

// The letter must not be null. The kinds listed have rows of one fixed size; the rest are
// measured, as their text can make them taller. Keep the cases in step with letterRow, or a row
// will not fit the room reserved for it.
engine::Size PostViewTable::letterRowSize(mclient::Letter* letter) {
    switch (letter->getLetterType()) {
    case go::PRIVATE:
    case go::GUILD_NEWSLETTER:
    case go::BATTLE:
        return postRowSize();
    default:
        return PostViewLetterCellSystem::sizeFor(letter);
    }
}

PostViewLetterCell* PostViewTable::letterRow(const PostViewLetterCell& record) {
    mclient::Letter* letter = record.getLetter();
    if (!letter) {
        return nullptr;
    }
    PostViewLetterCell* row = nullptr;
    switch (letter->getLetterType()) {
    case go::PRIVATE:
    case go::GUILD_NEWSLETTER:
        row = PostViewLetterCellPrivate::Load();
        break;
    case go::BATTLE:
        row = PostViewLetterCellFight::Load();
        break;
    // A kind without a case of its own gets the system row, just as its size is measured by that
    // class in letterRowSize.
    default:
        row = PostViewLetterCellSystem::Load();
        break;
    }
    // The letter and the favourite texts must be in place before loadLetter: it returns at once
    // without a letter, and it sets the favourite label as it fills the row.
    row->setLetter(letter);
    row->setDeleteLabel(locString(kDeleteText));
    row->setFavorireLabel(locString(kFavoriteText), locString(kUnfavoriteText));
    // The names are set for whatever row was loaded; a class overrides the setters for the buttons
    // that it has.
    row->setNameForReplyButton(locString(kReplyText));
    row->setNameForsetShareButton(locString(kReplyText));
    row->setNameForOpenFightButton(locString(kOpenFightText));
    row->setNameForRevengeButton(locString(kRevengeText));
    row->loadLetter();
    // The new row takes over the record's target, the object on which the PostView methods below
    // are to be called.
    row->setTarget(record.getTarget());
    using Cell = PostViewLetterCell;
    row->setSelector(Cell::kReply, &PostView::onReply);
    row->setSelector(Cell::kShare, &PostView::onShare);
    row->setSelector(Cell::kOpenFight, &PostView::onOpenFight);
    row->setSelector(Cell::kDelete, &PostView::onDelete);
    row->setSelector(Cell::kFavorite, &PostView::onFavorite);
    row->setSelector(Cell::kRevenge, &PostView::onRevenge);
    row->setSelector(Cell::kAction, &PostView::onAction);
    row->setSelector(Cell::kUpdate, &PostView::onUpdateRequest);
    return row;
}

PostViewLetterCell* PostViewTable::revengeRow(const PostViewLetterCell& record) {
    PostViewRevengeCell* row = PostViewRevengeCell::Load();
    using Cell = PostViewLetterCell;
    // Go-to uses the same PostView handler as the revenge button of a battle row.
    row->setSelector(Cell::kGoTo, &PostView::onRevenge);
    row->setSelector(Cell::kDelete, &PostView::onDelete);
    row->setSelector(Cell::kEdit, &PostView::onEdit);
    row->setNameForReplyButton(locString(kEditText));
    row->setNameForRevengeButton(locString(kGoToText));
    row->setDeleteLabel(locString(kDeleteText));
    row->setTarget(record.getTarget());
    // Setting the record is what fills this row with the note, the place and the march time; there
    // is no letter and no loadLetter call.
    row->setRecord(record.getRecord());
    return row;
}
