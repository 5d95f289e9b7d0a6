/*
 * Stacks children downwards from the top edge, where y grows upwards: in a height of 50, two
 * children of 20 with a gap of 10 get y 30 and 0.
 */
#include "ui/window/VerticalLayer.h"

float VerticalLayer::calculateContentWidth() const {
    return widthFrozen_ ? contentSize().width : largest(scaledWidth);
}

void VerticalLayer::prepareChild(engine::Node& child) {
    child.setAnchor({child.anchor().x, 0});
}

void VerticalLayer::moveChildren() {
    float top = contentSize().height;
    for (const auto& child : children()) {
        const float y = top - scaledHeight(*child);
        child->setPositionY(y);
        top = y - gap();
    }
}
