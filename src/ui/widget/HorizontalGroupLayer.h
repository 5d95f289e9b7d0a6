#pragma once

#include "engine/input/Layer.h"

/// Lines its children up from left to right, each centred on half the layer's height. A child is placed once, when it
/// is added, and the layer's own size does not change.
class HorizontalGroupLayer : public engine::Layer {
public:
    static HorizontalGroupLayer* load();

    HorizontalGroupLayer() { setIgnoresAnchor(false); }

    /// The gap also stands before the first child and after the last. Children already placed do not move.
    void setGap(float gap);
    /// The x at which the next child starts.
    float getChildrenWidth() const { return childrenWidth_; }
    /// The tallest child so far.
    float getChildrenHeight() const { return childrenHeight_; }

    using Layer::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;

private:
    float gap_ = 0.5f;
    float childrenWidth_ = gap_;
    float childrenHeight_ = 0;
};
