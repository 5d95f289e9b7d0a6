#pragma once

#include "ui/window/StackLayer.h"

/// Stacks its children from top to bottom, and leaves their x alone.
class VerticalLayer : public StackLayer {
public:
    /// A layer with a frozen width keeps it instead of taking that of its widest child.
    bool isWidthFrozen() const { return widthFrozen_; }
    void setWidthFrozen(bool frozen) { widthFrozen_ = frozen; }

    float calculateContentWidth() const override;
    float calculateContentHeight() const override { return total(scaledHeight); }

private:
    void prepareChild(engine::Node& child) override;
    void moveChildren() override;

    bool widthFrozen_ = false;
};
