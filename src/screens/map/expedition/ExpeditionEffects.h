#pragma once

#include "engine/action/Action.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Sprite;
}

/// Smoke over an expedition: one cloud behind and one in front, turning slowly for ever in opposite directions.
/// Layouts place it; it starts turning once its layout has loaded.
class ExpeditionEffects final : public engine::Layer, public engine::LayoutOwner {
public:
    static ExpeditionEffects* load();

    bool init() override { return true; }
    /// Replaces the running turns, so that calling it again keeps the speed.
    void startRotate();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { startRotate(); }

    engine::Sprite* spriteSmokeBack_ = nullptr;
    engine::Sprite* spriteSmokeFront_ = nullptr;
    engine::Ref<engine::Action> backRotation_;
    engine::Ref<engine::Action> frontRotation_;
};
