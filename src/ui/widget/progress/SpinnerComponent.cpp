/*
 * Turns a sprite for as long as its owner wants. playAnimation keeps the running action in spin_,
 * so that stopAnimation can end just that one.
 */
#include "ui/widget/progress/SpinnerComponent.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr float kHalfTurnSeconds = 0.4f;

}  // namespace

SpinnerComponent* SpinnerComponent::Load() {
    return loadLayout<SpinnerComponent>("SpinnerComponent");
}

void SpinnerComponent::bind(engine::Binder& layout) {
    layout.member("progressSpinner", progressSpinner_);
}

void SpinnerComponent::playAnimation() {
    // A spin still running is stopped first, since two rotations on one sprite would add up.
    if (spin_) {
        progressSpinner_->stopAllActions();
    }
    spin_ = progressSpinner_->runAction(engine::action::repeatForever(engine::action::rotateBy(kHalfTurnSeconds, 180)));
}

void SpinnerComponent::stopAnimation() {
    if (spin_) {
        progressSpinner_->stopAction(spin_);
    } else {
        progressSpinner_->stopAllActions();
    }
    spin_.reset();
}
