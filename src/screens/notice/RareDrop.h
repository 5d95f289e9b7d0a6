#pragma once

#include "common.pb.h"

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Action;
class Button;
class Label;
class Sprite;
}  // namespace engine

/// Tells the player of a rare thing that they got, over a slowly turning light. Its owner closes it.
class RareDrop : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr int kButtonPriority = std::numeric_limits<int>::min() + 75;

    static RareDrop* Load();
    /// The next rare drop that waits, filled; null when none does. The caller frames it and starts its light.
    static RareDrop* loadNext(engine::Invocation onClose);

    /// Called with the popup as sender when OK is pressed.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void setDropData(const cm::RobData& drop);
    /// Moves the light behind the popup's frame and turns it; without a frame it is hidden.
    void startRotateLight();
    void onButtonOKPress();

    engine::Node* getLayerDrop() const { return layerDrop_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Invocation closeCallback_;
    engine::Ref<engine::Action> rotation_;
    engine::Ref<engine::Sprite> spriteBackLight_;
    engine::Ref<engine::Sprite> spriteHead_;
    engine::Ref<engine::Label> labelHead_;
    engine::Ref<engine::Label> labelText_;
    engine::Ref<engine::Button> buttonOK_;
    engine::Ref<engine::Layer> layerDrop_;
};
