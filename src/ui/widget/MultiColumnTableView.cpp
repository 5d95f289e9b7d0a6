#include "ui/widget/MultiColumnTableView.h"

#include <algorithm>

using engine::Point;
using engine::ScrollDirection;
using engine::Size;

namespace {

/// Keeps a view of exactly n cells from counting as n - 1 through rounding.
constexpr float kFitTolerance = 0.001f;

size_t wholeCells(float length, float cellLength, float tolerance = 0) {
    return length > 0 && cellLength > 0 ? static_cast<size_t>(length / cellLength + tolerance) : 0;
}

}  // namespace

MultiColumnTableView* MultiColumnTableView::create(engine::TableDataSource* source, Size viewSize,
                                                   engine::Node* container) {
    auto* table = engine::create<MultiColumnTableView>(viewSize, container);
    table->setDataSource(source);
    table->reloadData();
    return table;
}

void MultiColumnTableView::setColCount(unsigned count) {
    colCount_ = fixedColCount_ = std::max(count, 1u);
    // The content's height changes with the count, and a new table is to show its top still.
    const bool atTop = !isHorizontal() && contentOffset().y <= minContentOffset().y;
    reloadData();
    if (atTop) {
        scrollToTop();
    }
}

Size MultiColumnTableView::cellSize() {
    return dataSource() ? dataSource()->cellSizeForTable(this) : Size{};
}

void MultiColumnTableView::updateContentSize() {
    setBounces(true);
    const Size cell = cellSize();
    if (fixedColCount_ > 0 && isHorizontal()) {
        setViewSize({viewSize().width, fixedColCount_ * cell.height});
    } else if (fixedColCount_ > 0 && direction() == ScrollDirection::Vertical) {
        setViewSize({fixedColCount_ * cell.width, viewSize().height});
    }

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

size_t MultiColumnTableView::indexFromOffset(Point offset) {
    const Size cell = cellSize();
    const size_t column = wholeCells(offset.x, cell.width);
    const size_t row = wholeCells(offset.y, cell.height);
    const size_t across = std::min<size_t>(isHorizontal() ? row : column, colCount_ - 1);
    return across + (isHorizontal() ? column : row) * colCount_;
}

Point MultiColumnTableView::offsetFromIndex(size_t index) {
    const Size cell = cellSize();
    const auto across = static_cast<float>(index % colCount_);
    const auto along = static_cast<float>(index / colCount_);
    return isHorizontal() ? Point{along * cell.width, across * cell.height}
                          : Point{across * cell.width, along * cell.height};
}
