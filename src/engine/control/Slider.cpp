/*
 * Converts between a finger's place along the track and a value in a range. `touchMoved` and
 * `touchEnded` pass the place to `setValue`, which clamps it, lets `layOut` move the thumb and cut
 * the fill, and then sends the event. Changes of the range take the same way, so the value stays
 * within it.
 */
#include "engine/control/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace engine {
namespace {

constexpr uint8_t kDisabledThumbOpacity = 128;

}  // namespace

// `fullFill_` records the uncut texture rectangle before `layOut` first shortens it. The fill is
// anchored at its left edge so that it shrinks from the right; a fill 180 wide on a track 200 wide
// starts at x = 10.
Slider::Slider(Sprite* track, Sprite* fill, Sprite* thumb)
    : track_(track), fill_(fill), thumb_(thumb), fullFill_(fill->textureRect()) {
    setIgnoresAnchor(false);
    setTouchEnabled(true);
    const Size size{track->boundingBox().size.width,
                    std::max(track->boundingBox().size.height, thumb->boundingBox().size.height)};
    setContentSize(size);

    const auto adopt = [&](Sprite* sprite, Point anchor, Point position) {
        sprite->removeFromParent();
        sprite->setAnchor(anchor);
        sprite->setPosition(position);
        addChild(sprite, 0);
    };
    adopt(track, {0.5f, 0.5f}, size.center());
    adopt(fill, {0, 0.5f}, {(size.width - fill->boundingBox().size.width) / 2, size.height / 2});
    adopt(thumb, {0.5f, 0.5f}, {0, size.height / 2});
    layOut();
}

void Slider::setValue(float value) {
    value_ = std::max(minimum_, std::min(value, maximum_));
    layOut();
    sendEvents(kValueChanged);
}

void Slider::setMinimum(float minimum) {
    minimum_ = minimum;
    setValue(value_);
}

void Slider::setMaximum(float maximum) {
    maximum_ = maximum;
    setValue(value_);
}

void Slider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    thumb_->setOpacity(enabled ? 255 : kDisabledThumbOpacity);
}

bool Slider::isTouchInside(const Touch& touch) const {
    return Control::isTouchInside(touch) || thumb_->boundingBox().contains(toLocal(touch.location()));
}

// A drag at exactly 45 degrees counts as along the track.
DragHold Slider::dragHold(const Touch& touch) const {
    const Point shift = toLocal(touch.location()) - toLocal(touch.startLocation());
    return std::abs(shift.x) >= std::abs(shift.y) ? DragHold::Keep : DragHold::LetGo;
}

// The value does not change yet; a plain tap sets it on lifting.
bool Slider::touchBegan(Touch& touch) {
    return acceptsTouch(touch);
}

void Slider::touchMoved(Touch& touch) {
    moveThumbTo(touch);
}

void Slider::touchEnded(Touch& touch) {
    moveThumbTo(touch);
}

void Slider::moveThumbTo(const Touch& touch) {
    if (isEnabled() && contentSize().width > 0) {
        // On a width of 200 with a range of 0 to 10, x = 50 gives a share of 0.25 and the value
        // 2.5. A finger past either end gives that end's value.
        const float share = std::clamp(toLocal(touch.location()).x / contentSize().width, 0.f, 1.f);
        setValue(std::lerp(minimum_, maximum_, share));
    }
}

void Slider::layOut() {
    // An empty or reversed range would divide by zero or turn the share around, so the thumb stays
    // at the left.
    const float share = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    thumb_->setPositionX(share * contentSize().width);
    fill_->setTextureRect({fullFill_.origin, {share * fullFill_.size.width, fullFill_.size.height}});
}

}  // namespace engine
