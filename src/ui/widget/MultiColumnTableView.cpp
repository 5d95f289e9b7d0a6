/*
 * Maps cell indices to places in a grid and back, with colCount_ cells to each line.
 * updateContentSize() settles the column count, the container's scale and the content size;
 * spreadGap(), indexFromOffset() and offsetFromIndex() then derive their results from these, so
 * they hold only after it has run. "Across" is the direction of a line and "along" that of
 * scrolling, and the two swap axes when the table is horizontal.
 */
#include "ui/widget/MultiColumnTableView.h"

#include <algorithm>
#include <utility>

using engine::Point;
using engine::ScrollDirection;
using engine::Size;

namespace {

/// Keeps a view of exactly n cells from counting as n - 1 through rounding.
constexpr float kFitTolerance = 0.001f;
/// The share of a spread view that its grown cells take at most, leaving a rim round them.
constexpr float kSpreadFill = 0.96f;
constexpr float kMostSpreadScale = 1.5f;

// Rounds down. The check keeps a zero cell size from being a divisor and a negative length from
// being cast to an unsigned number. With the tolerance, 299.99 over 100 still counts as 3.
size_t wholeCells(float length, float cellLength, float tolerance = 0) {
    return length > 0 && cellLength > 0 ? static_cast<size_t>(length / cellLength + tolerance) : 0;
}

}  // namespace

MultiColumnTableView* MultiColumnTableView::create(engine::TableDataSource* source, Size viewSize,
                                                   engine::Node* container) {
    auto* table = engine::create<MultiColumnTableView>(viewSize, container);
    // The source comes before the reload, since the cell size and count are asked of it.
    table->setDataSource(source);
    table->reloadData();
    return table;
}

void MultiColumnTableView::setColCount(unsigned count) {
    // At least 1, because 0 in fixedColCount_ stands for an automatic count and colCount_ is a
    // divisor.
    colCount_ = fixedColCount_ = std::max(count, 1u);
    // The content's height changes with the count, and a new table is to show its top still.
    const bool atTop = !isHorizontal() && contentOffset().y <= minContentOffset().y;
    reloadData();
    if (atTop) {
        scrollToTop();
    }
}

void MultiColumnTableView::setSpreadsOverView(bool spreads) {
    if (std::exchange(spreads_, spreads) != spreads) {
        reloadData();
    }
}

Size MultiColumnTableView::cellSize() {
    return dataSource() ? dataSource()->cellSizeForTable(this) : Size{};
}

void MultiColumnTableView::updateContentSize() {
    setBounces(true);
    const Size cell = cellSize();
    if (spreads_ && direction() == ScrollDirection::Vertical && cell.width > 0 && cell.height > 0) {
        colCount_ = fixedColCount_ > 0
                        ? fixedColCount_
                        : std::max(static_cast<unsigned>(wholeCells(viewSize().width, cell.width, kFitTolerance)), 1u);
        // Rounds up, so that a partly filled last line counts: 7 cells in 3 columns make 3 lines.
        const size_t lines = (cellCount() + colCount_ - 1) / colCount_;
        const Size cells{colCount_ * cell.width, lines * cell.height};
        float scale = 1;
        if (lines > 0 && cells.height <= viewSize().height && cells.width <= viewSize().width) {
            // With 6 cells of 100 x 100 in 3 fixed columns and a view of 400 x 600, the cells take
            // 300 x 200. The width is tighter at 1.33, and 0.96 of that gives a scale of 1.28.
            scale = std::clamp(kSpreadFill * std::min(viewSize().width / cells.width, viewSize().height / cells.height),
                               1.f, kMostSpreadScale);
        }
        container()->setScale(scale);
        // Divided by the scale, so that the scaled content fills the view: 400 x 600 at 1.28
        // becomes 312.5 x 468.75. Lines that do not fit keep their full height and scroll.
        setContentSize({viewSize().width / scale, std::max(cells.height, viewSize().height / scale)});
        if (takeDirectionChange()) {
            setContentOffset({0, minContentOffset().y});
        }
        return;
    }
    // A fixed count adjusts the view across the scroll direction, and the count is then worked out
    // from that view below.
    if (fixedColCount_ > 0 && isHorizontal()) {
        setViewSize({viewSize().width, fixedColCount_ * cell.height});
    } else if (fixedColCount_ > 0 && direction() == ScrollDirection::Vertical) {
        setViewSize({fixedColCount_ * cell.width, viewSize().height});
    }

    // The view's size in the container's own units, in which the cells are measured.
    const Size room{viewSize().width / container()->scaleX(), viewSize().height / container()->scaleY()};
    if (direction() != ScrollDirection::Both) {
        const size_t fitting = isHorizontal() ? wholeCells(room.height, cell.height, kFitTolerance)
                                              : wholeCells(room.width, cell.width, kFitTolerance);
        colCount_ = std::max(static_cast<unsigned>(fitting), 1u);
    }
    const size_t lines = (cellCount() + colCount_ - 1) / colCount_;
    setContentSize(isHorizontal() ? Size{std::max(lines * cell.width, room.width), colCount_ * cell.height}
                                  : Size{std::max(colCount_ * cell.width, room.width), lines * cell.height});

    if (takeDirectionChange()) {
        setContentOffset({0, isHorizontal() ? 0 : minContentOffset().y});
    }
}

Size MultiColumnTableView::spreadGap() {
    if (!spreads_ || isHorizontal()) {
        return {};
    }
    const Size cell = cellSize();
    const size_t lines = (cellCount() + colCount_ - 1) / colCount_;
    const Size content = contentSize();
    // The cells of a line have one gap more than their number, counting both rims: 312.5 - 300
    // over 4 gives 3.125.
    return {std::max(0.f, (content.width - colCount_ * cell.width) / static_cast<float>(colCount_ + 1)),
            std::max(0.f, (content.height - lines * cell.height) / static_cast<float>(lines + 1))};
}

size_t MultiColumnTableView::indexFromOffset(Point offset) {
    const Size gap = spreadGap();
    const Size cell{cellSize().width + gap.width, cellSize().height + gap.height};
    const size_t column = wholeCells(offset.x - gap.width, cell.width);
    const size_t row = wholeCells(offset.y - gap.height, cell.height);
    // Held to the last column, as a point beyond it would otherwise count as a cell of the next
    // line. The index can still exceed the number of cells.
    const size_t across = std::min<size_t>(isHorizontal() ? row : column, colCount_ - 1);
    return across + (isHorizontal() ? column : row) * colCount_;
}

Point MultiColumnTableView::offsetFromIndex(size_t index) {
    const Size gap = spreadGap();
    const Size cell{cellSize().width + gap.width, cellSize().height + gap.height};
    auto across = static_cast<float>(index % colCount_);
    const auto along = static_cast<float>(index / colCount_);
    if (const size_t count = cellCount(); spreads_ && !isHorizontal() && count > 0) {
        // The index of the first cell in the last line: for 8 cells in 3 columns, 8 - 1 - 1 = 6.
        // Its 2 cells then move by half a column; a full line moves by 0.
        const size_t lastLine = count - (count - 1) % colCount_ - 1;
        if (index >= lastLine) {
            across += static_cast<float>(colCount_ - (count - lastLine)) / 2;
        }
    }
    return isHorizontal() ? Point{along * cell.width, across * cell.height}
                          : Point{gap.width + across * cell.width, gap.height + along * cell.height};
}
