#include "engine/control/TableView.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

/// Bounds the queue for sources that never take from it.
constexpr size_t kMaxSpareCells = 64;
/// Keeps a row that only touches the view's edge from counting as visible.
constexpr float kEdge = 0.01f;
/// A row that the view's edge cuts by less than this shows whole.
constexpr float kCutTolerance = 0.5f;

}  // namespace

TableView* TableView::create(TableDataSource* source, Size viewSize, Node* container) {
    auto* table = engine::create<TableView>(viewSize, container);
    table->setDataSource(source);
    table->reloadData();
    return table;
}

TableView::TableView(Size viewSize, Node* container) : ScrollView(viewSize, container) {
    ScrollView::setDirection(ScrollDirection::Vertical);
}

void TableView::setDirection(ScrollDirection direction) {
    if (direction != this->direction()) {
        ScrollView::setDirection(direction);
        directionChanged_ = true;
        reloadData();
    }
}

void TableView::setFillOrder(FillOrder order) {
    if (std::exchange(fillOrder_, order) != order) {
        reloadData();
    }
}

bool TableView::takeDirectionChange() {
    return std::exchange(directionChanged_, false);
}

size_t TableView::cellCount() {
    return source_ ? source_->numberOfCellsInTableView(this) : 0;
}

void TableView::reloadData() {
    if (building_) {
        reloadPending_ = true;
        return;
    }
    building_ = true;
    for (const auto& [index, cell] : std::exchange(shown_, {})) {
        recycle(cell, index);
    }
    const bool hadNothingToScroll = !isHorizontal() && minContentOffset().y >= 0;
    updateCellPositions();
    updateContentSize();
    if (!isInMotion()) {
        const Point kept = contentOffset();
        const Point inRange = clamped({kept.x, hadNothingToScroll ? minContentOffset().y : kept.y});
        setContentOffset({inRange.x, isHorizontal() ? kept.y : inRange.y});
    }
    building_ = false;
    offsetChanged();
}

void TableView::reloadDataKeepingOffset(Point shift) {
    const Point offset = contentOffset();
    reloadData();
    setContentOffsetClamped(offset + shift);
}

void TableView::updateCellPositions() {
    positions_.clear();
    const size_t count = cellCount();
    if (count == 0) {
        return;
    }
    positions_.reserve(count + 1);
    positions_.push_back(0);
    for (size_t index = 0; index < count; ++index) {
        const Size size = source_->tableCellSizeForIndex(this, index);
        positions_.push_back(positions_.back() + std::max(0.f, isHorizontal() ? size.width : size.height));
    }
}

void TableView::updateContentSize() {
    const float length = positions_.empty() ? 0 : positions_.back();
    setContentSize(isHorizontal() ? Size{length, viewSize().height} : Size{viewSize().width, length});
    if (takeDirectionChange()) {
        scrollToTop();
    }
}

size_t TableView::indexFromOffset(Point offset) {
    const auto next = std::upper_bound(positions_.begin(), positions_.end(), isHorizontal() ? offset.x : offset.y);
    return next == positions_.begin() ? 0 : static_cast<size_t>(next - positions_.begin()) - 1;
}

Point TableView::offsetFromIndex(size_t index) {
    return isHorizontal() ? Point{positions_[index], 0} : Point{0, positions_[index]};
}

void TableView::scrollToShow(size_t index) {
    if (!source_ || index >= cellCount()) {
        return;
    }
    const Rect row = cellRect(index);
    const Size view = viewSize();
    Point offset = contentOffset();
    if (isHorizontal()) {
        offset.x = std::min(std::max(offset.x, view.width - row.maxX()), -row.minX());
        setContentOffsetClamped(offset);
        return;
    }
    offset.y = std::max(std::min(offset.y, -row.minY()), view.height - row.maxY());
    if (row.size.height > view.height) {
        offset.y = view.height - row.maxY();
    }
    offset = clamped(offset);
    if (row.size.height <= view.height) {
        offset.y = withWholeTopRow(offset.y, row);
    }
    setContentOffset(offset);
}

float TableView::withWholeTopRow(float offsetY, const Rect& target) {
    // Where the view's top edge runs in the container, and the row that it crosses, if any.
    const float viewHeight = viewSize().height;
    const float top = viewHeight - offsetY;
    const size_t index = indexFromOffset({0, fillOrder_ == FillOrder::TopDown ? contentSize().height - top : top});
    if (index >= cellCount()) {
        return offsetY;
    }
    const Rect crossed = cellRect(index);
    if (top <= crossed.minY() + kCutTolerance || top >= crossed.maxY() - kCutTolerance) {
        return offsetY;
    }
    // The crossed row shows whole when the target stays whole under it, or else goes out of view above, where that
    // leaves the view within the list. Near the end of a list that cannot do either, the row stays cut: a view left
    // past the end would show nothing under its last row until a finger moved it.
    const float revealing = viewHeight - crossed.maxY();
    const float hiding = viewHeight - crossed.minY();
    const bool revealingKeepsTarget = target.minY() >= -revealing - kCutTolerance;
    const bool canHide = hiding <= 0;
    if (revealingKeepsTarget && (!canHide || offsetY - revealing <= hiding - offsetY)) {
        return revealing;
    }
    return canHide ? hiding : offsetY;
}

Rect TableView::cellRect(size_t index) {
    Rect rect{offsetFromIndex(index), source_->tableCellSizeForIndex(this, index)};
    if (fillOrder_ == FillOrder::TopDown) {
        rect.origin.y = contentSize().height - rect.maxY();
    }
    return rect;
}

void TableView::offsetChanged() {
    // The source may scroll or reload the table while it is being asked for a row.
    if (std::exchange(building_, true)) {
        return;
    }
    showVisibleCells();
    building_ = false;
    if (std::exchange(reloadPending_, false)) {
        reloadData();
    }
}

void TableView::showVisibleCells() {
    const Size content = contentSize();
    const Point offset = contentOffset();
    const Point scale{container()->scaleX(), container()->scaleY()};
    Rect visible{-offset.x / scale.x, -offset.y / scale.y, viewSize().width / scale.x, viewSize().height / scale.y};
    if (fillOrder_ == FillOrder::TopDown) {
        visible.origin.y = content.height - visible.maxY();
    }
    const Rect area = isHorizontal() ? Rect{visible.minX(), 0, visible.size.width, content.height}
                                     : Rect{0, visible.minY(), content.width, visible.size.height};

    // The source may have shrunk since the last reload.
    const size_t count = positions_.empty() ? 0 : std::min(cellCount(), positions_.size() - 1);
    size_t first = 0;
    size_t end = 0;
    if (count > 0 && (isHorizontal() ? area.maxX() : area.maxY()) > kEdge) {
        first = indexFromOffset({std::max(0.f, area.minX() + kEdge), std::max(0.f, area.minY() + kEdge)});
        end = std::min(count, indexFromOffset({area.maxX() - kEdge, area.maxY() - kEdge}) + 1);
    }

    for (auto entry = shown_.begin(); entry != shown_.end();) {
        if (entry->first >= first && entry->first < end) {
            ++entry;
        } else {
            recycle(entry->second, entry->first);
            entry = shown_.erase(entry);
        }
    }
    for (size_t index = first; index < end; ++index) {
        if (!shown_.contains(index) && positions_[index + 1] > positions_[index]) {
            show(index);
        }
    }
}

void TableView::show(size_t index) {
    const Ref<TableCell> cell = source_->tableCellAtIndex(this, index);
    // An empty row is remembered too, or the source would be asked for it on every step of a scroll.
    shown_[index] = cell;
    if (!cell) {
        return;
    }
    std::erase(spare_, cell);
    cell->setIndex(index);
    cell->setAnchor({});
    cell->setPosition(cellRect(index).origin);
    if (cell->parent() != container()) {
        cell->removeFromParent(false);
        container()->addChild(cell);
    }
}

void TableView::recycle(const Ref<TableCell>& cell, size_t index) {
    // A cell that the source keeps may have gone on to another row or table.
    if (!cell || cell->parent() != container() || cell->index() != index) {
        return;
    }
    cell->removeFromParent();
    cell->setIndex(TableCell::kNoIndex);
    spare_.push_back(cell);
    if (spare_.size() > kMaxSpareCells) {
        spare_.pop_front();
    }
}

TableCell* TableView::cellAtIndex(size_t index) const {
    const auto found = shown_.find(index);
    return found == shown_.end() ? nullptr : found->second.get();
}

TableCell* TableView::dequeueCell() {
    while (!spare_.empty()) {
        const Ref<TableCell> cell = std::move(spare_.front());
        spare_.pop_front();
        if (!cell->parent()) {
            cell->keepUntilFrameEnd();
            return cell;
        }
    }
    return nullptr;
}

size_t TableView::indexAt(Point world) {
    const Point point = container()->toLocal(world);
    const size_t count = cellCount();
    for (const auto& [index, cell] : shown_) {
        if (!cell || index >= count) {
            continue;
        }
        if (cellRect(index).contains(point)) {
            return index;
        }
    }
    return TableCell::kNoIndex;
}

bool TableView::touchBegan(Touch& touch) {
    if (!ScrollView::touchBegan(touch)) {
        return false;
    }
    touchedIndex_ = indexAt(touch.location());
    return true;
}

bool TableView::watchTouch(Touch& touch) {
    touchedIndex_ = TableCell::kNoIndex;
    return ScrollView::watchTouch(touch);
}

void TableView::touchEnded(Touch& touch) {
    const bool tapped = !isDragging() && isRunning() && indexAt(touch.location()) == touchedIndex_;
    ScrollView::touchEnded(touch);
    if (const Ref<TableCell> cell = cellAtIndex(touchedIndex_); tapped && cell && delegate_) {
        delegate_->tableCellTouched(this, cell);
    }
}

}  // namespace engine
