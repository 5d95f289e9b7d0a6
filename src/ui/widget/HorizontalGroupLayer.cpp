/*
 * Keeps childrenWidth_ as a running x: addChild() places a child there, then advances it by the
 * child's width and one gap.
 */
#include "ui/widget/HorizontalGroupLayer.h"

#include <algorithm>

#include "ui/layout/LayoutHelper.h"

HorizontalGroupLayer* HorizontalGroupLayer::load() {
    return loadLayout<HorizontalGroupLayer>("HorizontalGroupLayer");
}

void HorizontalGroupLayer::setGap(float gap) {
    // Exchanges the latest gap for the new one: going from 0.5 to 10, an empty row's 0.5 becomes
    // 10.
    childrenWidth_ += gap - gap_;
    gap_ = gap;
}

void HorizontalGroupLayer::addChild(engine::Node* child, int zOrder, int tag) {
    if (childCount() == 0) {
        childrenWidth_ = gap_;
    }
    if (child) {
        child->setIgnoresAnchor(false);
        child->setAnchor({0, 0.5f});
        // With a gap of 10, children 50 and 30 wide start at 10 and 70, and childrenWidth_ ends at
        // 110.
        child->setPosition({childrenWidth_, contentSize().height / 2});
        childrenWidth_ += child->contentSize().width + gap_;
        childrenHeight_ = std::max(childrenHeight_, child->contentSize().height);
    }
    Layer::addChild(child, zOrder, tag);
}
