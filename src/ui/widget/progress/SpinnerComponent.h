#pragma once

#include "engine/action/Action.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Sprite;
}

/// A wheel that turns while the player waits. It is centred on its position.
class SpinnerComponent : public engine::Layer, public engine::LayoutOwner {
public:
    static SpinnerComponent* Load();

    bool init() override { return true; }

    void playAnimation();
    void stopAnimation();

private:
    void bind(engine::Binder& layout) override;

    engine::Sprite* progressSpinner_ = nullptr;
    engine::Ref<engine::Action> spin_;
};
