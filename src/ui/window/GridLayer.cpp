/*
 * Fills rows from left to right and opens a new row when the last one holds `columnCount_`
 * children.
 */
#include "ui/window/GridLayer.h"

vestra::shared_ptr<HorizontalLayer> GridLayer::getTargetLayer() {
    if (rows_.empty() || rows_.back()->childCount() >= columnCount_) {
        const auto row = engine::makeRef<HorizontalLayer>();
        row->setAnchor({});
        // The form with a z-order adds the row itself; the one-argument form would call
        // `getTargetLayer` again without end.
        addChild(row, row->zOrder(), row->tag());
        rows_.push_back(row);
    }
    return rows_.back();
}

void GridLayer::addChild(engine::Node* child) {
    getTargetLayer()->addChild(child);
    markAsDirty();
}

void GridLayer::removeAllChildren(bool cleanUp) {
    VerticalLayer::removeAllChildren(cleanUp);
    // Otherwise the next child could go into a detached row.
    rows_.clear();
}
