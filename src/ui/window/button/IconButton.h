#pragma once

#include "ui/window/button/SkinnableButton.h"

/// A button that shows whatever its layout puts under "tintLayer".
class IconButton : public SkinnableButton {
public:
    void bind(engine::Binder& layout) override { layout.member("tintLayer", tintLayer_); }

protected:
    engine::Layer* getTintLayer() override { return tintLayer_; }

private:
    engine::Ref<engine::Layer> tintLayer_;
};
