/*
 * Lines up children by their scaled widths: with widths 10 and 20 and a gap of 5 they start at 0
 * and 15, and a child added next starts at 40.
 */
#include "ui/window/HorizontalLayer.h"

float HorizontalLayer::calculateNewChildShiftX() const {
    return childCount() == 0 ? 0 : total(scaledWidth) + gap();
}

void HorizontalLayer::prepareChild(engine::Node& child) {
    child.setAnchor({0, child.anchor().y});
    child.setPositionX(calculateNewChildShiftX());
}

void HorizontalLayer::moveChildren() {
    float x = 0;
    for (const auto& child : children()) {
        child->setPositionX(x);
        x += scaledWidth(*child) + gap();
    }
}
