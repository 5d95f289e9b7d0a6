#pragma once

#include "ui/window/StackLayer.h"

/// Puts its children side by side from left to right, and leaves their y alone.
class HorizontalLayer : public StackLayer {
public:
    /// The x at which a child added now starts.
    float calculateNewChildShiftX() const;

    float calculateContentWidth() const override { return total(scaledWidth); }
    float calculateContentHeight() const override { return largest(scaledHeight); }

private:
    void prepareChild(engine::Node& child) override;
    void moveChildren() override;
};
