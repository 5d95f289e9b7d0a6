#pragma once

#include <cstdint>
#include <vector>

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "screens/post/PostViewLetterCell.h"

class PostView;

/// The scrolling list of the mail window. It keeps one light record per row and builds the row's view, of the class
/// that fits the letter, whenever the table shows it.
class PostViewTable : public engine::Layer, public engine::TableDataSource, public engine::TableDelegate {
public:
    bool init() override { return true; }
    static constexpr int kTouchPriority = 90;

    PostView* getDelegate() const { return delegate_; }
    void setDelegate(PostView* delegate) { delegate_ = delegate; }

    void updateTable(bool = false);
    void clearTable();
    /// The row comes in over the others, which stay where they are on screen; a list that showed all its rows keeps its
    /// top, where the new row then shows.
    void addCell(PostViewLetterCell* cell);
    void appendCell(PostViewLetterCell* cell) { cells_.emplace_back(cell); }
    void removeCell(PostViewLetterCell* cell);
    PostViewLetterCell* getCellById(int64_t id) const;
    std::vector<int64_t> getAllCellIds() const;
    int getCellCount() const { return static_cast<int>(cells_.size()); }
    /// The size of the row that shows the letter.
    static engine::Size letterRowSize(mclient::Letter* letter);
    /// Whether the list shows every row it has, with none out of sight above or below.
    bool showsAllRows() const { return !table_ || table_->minContentOffset().y >= 0; }
    /// Null until the list has been laid out.
    engine::TableView* getTableView() const { return table_; }

    size_t numberOfCellsInTableView(engine::TableView*) override { return cells_.size(); }
    engine::Size tableCellSizeForIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override { return tableCellSizeForIndex(table, 0); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    void reloadScrolledBy(float dy);
    PostViewLetterCell* letterRow(const PostViewLetterCell& record);
    PostViewLetterCell* revengeRow(const PostViewLetterCell& record);

    engine::TableView* table_ = nullptr;
    PostView* delegate_ = nullptr;
    std::vector<engine::Ref<PostViewLetterCell>> cells_;
};
