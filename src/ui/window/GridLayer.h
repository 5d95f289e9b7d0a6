#pragma once

#include <vector>

#include "ui/window/HorizontalLayer.h"
#include "ui/window/VerticalLayer.h"

/// A stack of rows that each hold a fixed number of children. The gap lies between the rows only.
class GridLayer : public VerticalLayer {
public:
    /// Counts for the children added afterwards. 0 and 1 both give one child a row.
    void setColumnCount(unsigned count) { columnCount_ = count; }
    /// The row that the next child goes into; a new one when the last is full.
    vestra::shared_ptr<HorizontalLayer> getTargetLayer();

    /// Puts the child into a row. The forms with a z-order make it a row of its own.
    void addChild(engine::Node* child) override;
    using VerticalLayer::addChild;
    void removeAllChildren(bool cleanUp = true) override;

private:
    std::vector<vestra::shared_ptr<HorizontalLayer>> rows_;
    unsigned columnCount_ = 0;
};
