#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <map>
#include <vector>

#include "engine/control/ScrollView.h"

namespace engine {

class TableView;

/// A row of a table. Outside a table it is a plain node.
class TableCell : public Node {
public:
    static constexpr size_t kNoIndex = std::numeric_limits<size_t>::max();

    /// The row that the cell shows.
    size_t index() const { return index_; }
    void setIndex(size_t index) { index_ = index; }

private:
    size_t index_ = kNoIndex;
};

class TableDataSource {
public:
    virtual ~TableDataSource() = default;

    virtual size_t numberOfCellsInTableView(TableView* table) = 0;
    /// A cell from `TableView::dequeueCell`, a new one, one that the source keeps, or null for an empty row.
    virtual TableCell* tableCellAtIndex(TableView* table, size_t index) = 0;
    virtual Size cellSizeForTable(TableView*) { return {}; }
    /// A length of 0 collapses the row.
    virtual Size tableCellSizeForIndex(TableView* table, size_t /*index*/) { return cellSizeForTable(table); }
};

class TableDelegate {
public:
    virtual ~TableDelegate() = default;

    virtual void tableCellTouched(TableView* table, TableCell* cell) = 0;
};

enum class FillOrder { TopDown = 0, BottomUp = 1 };

/// A scroll view of rows, of which only the visible ones exist. At first it is vertical, fills bottom-up (row 0 is the
/// lowest) and shows its top. It owns neither its source nor its delegate.
class TableView : public ScrollView {
public:
    /// Builds the visible rows at once.
    static TableView* create(TableDataSource* source, Size viewSize, Node* container = nullptr);

    explicit TableView(Size viewSize = {}, Node* container = nullptr);

    TableDataSource* dataSource() const { return source_; }
    /// Takes effect with the next reload.
    void setDataSource(TableDataSource* source) { source_ = source; }
    TableDelegate* delegate() const { return delegate_; }
    void setDelegate(TableDelegate* delegate) { delegate_ = delegate; }

    /// A change of either rebuilds the rows.
    void setDirection(ScrollDirection direction) override;
    FillOrder fillOrder() const { return fillOrder_; }
    void setFillOrder(FillOrder order);

    /// Asks the source anew and builds the visible rows at once. A drag goes on, and the offset is kept as far as the
    /// new content allows; a table that had nothing to scroll shows its top.
    void reloadData();
    /// Reloads and puts the content back where it stood before, moved by `shift`, within the new range, even where
    /// `reloadData` alone would show the top: the rows that the player was looking at stay in sight.
    void reloadDataKeepingOffset(Point shift = {});

    /// The cell of a visible row, or null.
    TableCell* cellAtIndex(size_t index) const;
    /// Scrolls the least that shows the row wholly, or its start when it is longer than the view. A vertical table
    /// then leaves no row cut by its top edge: it scrolls on until that row shows whole or has gone, and may come to
    /// rest past its end, where a drag lets it spring back.
    void scrollToShow(size_t index);
    /// A cell that has left the view, or null.
    TableCell* dequeueCell();
    /// The same, but null also when the cell is of another class.
    template <class Cell>
    Cell* dequeueCell() {
        return dynamic_cast<Cell*>(dequeueCell());
    }

    bool touchBegan(Touch& touch) override;
    /// A touch that a row's control swallowed is no tap of the row.
    bool watchTouch(Touch& touch) override;
    void touchEnded(Touch& touch) override;

protected:
    /// The two mappings work bottom-up, in the container's space; the table mirrors them for the other fill order.
    virtual size_t indexFromOffset(Point offset);
    virtual Point offsetFromIndex(size_t index);
    virtual void updateCellPositions();
    virtual void updateContentSize();

    bool isHorizontal() const { return direction() == ScrollDirection::Horizontal; }
    size_t cellCount();
    /// True once after each change of the direction, and the first time: the table then goes to its start.
    bool takeDirectionChange();
    void offsetChanged() override;

private:
    Rect cellRect(size_t index);
    /// The offset nearest to `offsetY` that keeps the target row whole and cuts no row at the top edge.
    float withWholeTopRow(float offsetY, const Rect& target);
    size_t indexAt(Point world);
    void showVisibleCells();
    void show(size_t index);
    void recycle(const Ref<TableCell>& cell, size_t index);

    TableDataSource* source_ = nullptr;
    TableDelegate* delegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::BottomUp;
    bool directionChanged_ = true;
    /// Entry i is where row i starts along the scroll direction; the last entry is the total. Empty without rows.
    std::vector<float> positions_;
    std::map<size_t, Ref<TableCell>> shown_;
    std::deque<Ref<TableCell>> spare_;
    size_t touchedIndex_ = TableCell::kNoIndex;
    bool building_ = false;
    bool reloadPending_ = false;
};

}  // namespace engine
