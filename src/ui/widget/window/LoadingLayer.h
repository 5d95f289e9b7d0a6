#pragma once

#include "engine/base/Delegate.h"
#include "engine/input/ColorLayer.h"

namespace engine {
class Label;
}

class SpinnerComponent;

/// Blocks every touch but those of alerts while the game waits, with or without showing that it does.
class LoadingLayer : public engine::ColorLayer {
public:
    static LoadingLayer* create();

    LoadingLayer();
    ~LoadingLayer() override { onClosed_(); }

    /// Called when the layer is destroyed. An empty callback leaves the old one in place.
    void setCloseCallback(engine::Delegate<> callback);

    /// Joins the running scene, unless such a layer is there already, and shows or hides the spinner and the text.
    void activate(bool withLook);
    void disactivate();

    bool touchBegan(engine::Touch&) override { return true; }

private:
    engine::Ref<SpinnerComponent> spinner_;
    engine::Ref<engine::Label> label_;
    engine::Ref<engine::Node> background_;
    engine::Delegate<> onClosed_;
};
