/*
 * Turns touches into clicks and darkens a layer, supplied by the subclass, while the button is
 * pressed. Touches and highlighting start only once the layout has loaded, because the layer to
 * tint comes from the layout. A click goes to the observers first and then to the two signals.
 */
#include "ui/window/button/SkinnableButton.h"

#include "logic/content/RGBAExtension.h"
#include "ui/window/TouchPriorities.h"

namespace {

constexpr engine::Color kPressedTint{205, 205, 205};
constexpr float kTintSeconds = 0.05f;
constexpr int kTintActionTag = 7003;

}  // namespace

SkinnableButton::SkinnableButton() {
    setTouchPriority(kWindowButtonTouchPriority);
}

void SkinnableButton::onLayoutLoaded() {
    setTouchEnabled(true);
    loaded_ = true;
}

void SkinnableButton::setHighlighted(bool highlighted) {
    if (!loaded_ || !highlightEnabled_ || highlighted == isHighlighted()) {
        return;
    }
    Control::setHighlighted(highlighted);
    if (highlighted) {
        highlightIn();
    } else {
        highlightOut();
    }
}

void SkinnableButton::touchEnded(engine::Touch& touch) {
    // Any receiver may close the window that owns the button.
    const vestra::shared_ptr<SkinnableButton> held(this);
    // Decided before the base class and the receivers run, so nothing they do to the button can
    // change the answer.
    const bool clicked = isTouchInside(touch);
    Control::touchEnded(touch);
    if (clicked) {
        notifyObservers(&SkinnableButtonObserver::handleClick, this);
        clickSignal.emit();
        senderClickSignal.emit(held);
    }
}

void SkinnableButton::highlightIn() {
    tintTo(kPressedTint);
}

void SkinnableButton::highlightOut() {
    tintTo(engine::kWhite);
}

void SkinnableButton::tintTo(engine::Color color) {
    if (engine::Layer* layer = getTintLayer()) {
        auto* tint = vestra::TintRTo::create(kTintSeconds, color);
        tint->setTag(kTintActionTag);
        // A quick release would otherwise leave the darkening and the brightening running
        // together. This also stops whatever else is animating the layer.
        layer->stopAllActions();
        layer->runAction(tint);
    }
}
