#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class ParticleEmitter;
}

/// The puff of dust over a building whose work is being finished at once.
class BuildingEffects : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    enum class AnimationType { Dust = 0 };

    /// Placed by the middle of its lower edge.
    static BuildingEffects* Load(AnimationType type, engine::Size size);

private:
    void bind(engine::Binder& layout) override;
    void updateView();

    engine::Ref<engine::ParticleEmitter> dustEffect_;
    engine::Ref<engine::Node> testBox_;
};
