/*
 * Distributes added nodes over HorizontalGroupLayer rows. addChild() decides whether the present
 * row still takes the node; if not, it moves currentY_ down and has openRow() start another row
 * there. count_ and currentRow_ describe only that present row, while rows() finds every row again
 * among the layer's children.
 */
#include "ui/widget/GridGroupLayer.h"

#include <algorithm>

#include "ui/layout/LayoutHelper.h"

GridGroupLayer* GridGroupLayer::load() {
    return loadLayout<GridGroupLayer>("GridGroupLayer");
}

void GridGroupLayer::clearGrid(bool toTop) {
    count_ = 0;
    currentRow_.reset();
    if (toTop) {
        currentY_ = contentSize().height;
    }
}

void GridGroupLayer::centerAlignment() {
    for (HorizontalGroupLayer* row : rows()) {
        // The measured width includes the gap on both sides, so centring the row centres its
        // children too. The anchor stays at the top, which keeps the row's y valid.
        row->setContentSize({row->getChildrenWidth(), row->getChildrenHeight()});
        row->setAnchor({0.5f, 1});
        row->setPositionX(contentSize().width / 2);
    }
}

int GridGroupLayer::getElementCount() const {
    // With 4 columns, 3 rows and 2 children in the last one: 2 + 2 * 4 = 10. Without rows the sum
    // can fall below zero, hence the max.
    return std::max(0, count_ + (static_cast<int>(childCount()) - 1) * columnCount_);
}

float GridGroupLayer::getChildrenWidth() const {
    float width = 0;
    for (const HorizontalGroupLayer* row : rows()) {
        width += row->getChildrenWidth();
    }
    return width;
}

float GridGroupLayer::getChildrenHeight() const {
    float height = 0;
    for (const HorizontalGroupLayer* row : rows()) {
        height += row->getChildrenHeight();
    }
    return height;
}

void GridGroupLayer::addChild(engine::Node* child, int zOrder, int tag) {
    if (!child) {
        return;
    }
    // After the rows were removed, currentRow_ would still hold the old one and take the child out
    // of sight.
    if (childCount() == 0) {
        clearGrid(true);
    }
    if (currentRow_) {
        const bool tooWide = currentRow_->getChildrenWidth() + child->contentSize().width > contentSize().width;
        if (count_ >= columnCount_ || (fixWidth_ && tooWide)) {
            currentY_ -= currentRow_->getChildrenHeight() + verticalGap_;
            clearGrid(false);
        }
    }
    if (!currentRow_) {
        openRow(child->contentSize().height, zOrder, tag);
    }
    ++count_;
    currentRow_->addChild(child);
}

void GridGroupLayer::openRow(float height, int zOrder, int tag) {
    currentRow_ = HorizontalGroupLayer::load();
    currentRow_->setGap(horizontalGap_);
    currentRow_->setAnchor({0, 1});
    currentRow_->setPosition({0, currentY_});
    // The height has to be set before a child arrives, because the row centres each child on it at
    // once.
    currentRow_->setContentSize({contentSize().width, height});
    Layer::addChild(currentRow_, zOrder, tag);
}

std::vector<HorizontalGroupLayer*> GridGroupLayer::rows() const {
    std::vector<HorizontalGroupLayer*> found;
    for (const auto& child : children()) {
        if (auto* row = dynamic_cast<HorizontalGroupLayer*>(child.get())) {
            found.push_back(row);
        }
    }
    return found;
}
