/*
 * Loads the dust layout and fits it to a given size; the size has to be set before updateView,
 * which derives every position from it.
 */
#include "screens/city/building/BuildingEffects.h"

#include "engine/render/ParticleEmitter.h"
#include "ui/layout/LayoutHelper.h"

BuildingEffects* BuildingEffects::Load(AnimationType, engine::Size size) {
    auto* effects = loadLayout<BuildingEffects>("BuildingEffects");
    effects->setContentSize(size);
    effects->updateView();
    return effects;
}

void BuildingEffects::bind(engine::Binder& layout) {
    layout.member("dustEffect", dustEffect_);
    layout.member("testBox", testBox_);
}

void BuildingEffects::updateView() {
    const engine::Point centre = contentSize().center();
    setIgnoresAnchor(false);
    setAnchor({0.5f, 0});
    dustEffect_->settings().space = engine::ParticleEmitter::Space::Parent;
    // Half the size serves as both position and spread: a 200 by 100 box gives (100, 50) for each.
    dustEffect_->settings().positionVariance = centre;
    dustEffect_->setPosition(centre);
    testBox_->setPosition(centre);
    testBox_->setContentSize(contentSize());
}
