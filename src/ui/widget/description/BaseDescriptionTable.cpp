/*
 * Keeps each description row as a model with its finished cell and serves the cells to a table
 * view. Adding or clearing rows changes just the list, so `updateTable` has to follow before the
 * view matches it.
 */
#include "ui/widget/description/BaseDescriptionTable.h"

#include "ui/widget/Metrics.h"

namespace {

constexpr int kTablePriority = kFirstTouchPriority + 76;
constexpr float kRowGap = 5;

}  // namespace

void BaseDescriptionTable::addCellModel(BaseDescriptionModel* model) {
    auto* cell = BaseDescriptionTableCell::Load();
    // The cell gets its model right away, because the table asks for row heights and these depend
    // on the text.
    cell->setModel(model);
    rows_.push_back({model, cell});
}

void BaseDescriptionTable::addCellModel(const std::string& header, const std::string& message,
                                        const std::string& icon) {
    addCellModel(engine::create<BaseDescriptionModel>(header, message, icon));
}

void BaseDescriptionTable::updateTable() {
    // An existing table is reloaded even when no rows are left, which is how a cleared list
    // empties the view.
    if (table_) {
        return table_->reloadData();
    }
    if (rows_.empty()) {
        return;
    }
    table_ = engine::TableView::create(this, contentSize());
    table_->setAnchor({0, 0});
    addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    table_->setTouchEnabled(true);
}

void BaseDescriptionTable::setActive(bool active) {
    setVisible(active);
    if (table_) {
        table_->setTouchEnabled(active);
    }
}

engine::TableCell* BaseDescriptionTable::tableCellAtIndex(engine::TableView*, size_t index) {
    // An index past the end, such as one from before `clearTable`, gives no cell.
    return index < rows_.size() ? rows_[index].cell.get() : nullptr;
}

engine::Size BaseDescriptionTable::tableCellSizeForIndex(engine::TableView*, size_t index) {
    if (index >= rows_.size()) {
        return {};
    }
    const engine::Size size = rows_[index].cell->contentSize();
    // The gap is part of the row's height, not of the cell.
    return {size.width, size.height + scaled(kRowGap)};
}
