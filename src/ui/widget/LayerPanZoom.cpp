/*
 * Turns touches into panning, zooming, clicks and glides of a layer that has to keep its bounds
 * covered. Touches gather in touches_, and touchesMoved() hands them to pan() or pinch(), which
 * work through the virtual setScale() and setPosition(), where the limits are applied.
 * touchDistance_ grows along the gesture and decides at its end between a click and a move. Once
 * the last finger is up, recoverPositionAndScale() closes gaps that are left. Scale goes before
 * position throughout, since the position's limits depend on the scaled size.
 */
#include "ui/widget/LayerPanZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"

using engine::Point;
using engine::Size;
namespace action = engine::action;

namespace {

constexpr int kLookActionTag = 2000;
constexpr float kLookPointsPerSecond = 800;
// Given for scale 1; CityMapLayer::setPosition() multiplies it by the present scale.
constexpr Point kCityHiddenMargin{170, 137.5f};

// An overlap, which is negative, and a gap of less than half a point both become exactly 0, so
// callers can compare with 0.
float wholeGap(float gap) {
    return std::max(0.f, std::round(gap));
}

// A touch that is at its starting point counts as unmoved, so it adds nothing to a pinch.
Point previousLocation(const engine::Touch& touch) {
    return touch.location() == touch.startLocation() ? touch.location() : touch.previousLocation();
}

/// Glides to a position and a scale. A plain move would take the bounds' corrections for outside moves and miss its
/// goal.
class Recovery : public engine::IntervalAction {
public:
    Recovery(float seconds, Point position, float scale) : IntervalAction(seconds), to_(position), toScale_(scale) {}

    void start(engine::Node* target) override {
        IntervalAction::start(target);
        from_ = target->position();
        fromScale_ = target->scale();
    }

    void update(float progress) override {
        engine::Node* const camera = target();
        if (toScale_ != fromScale_) {
            camera->setScale(std::lerp(fromScale_, toScale_, progress));
        }
        // Computed from the start each time, not added to the present position, so a corrected
        // step does not shift the later ones. The scale is set first because the position is
        // limited by the scaled size.
        camera->setPosition(from_ + (to_ - from_) * progress);
    }

private:
    Point from_;
    Point to_;
    float fromScale_ = 1;
    float toScale_;
};

}  // namespace

LayerPanZoom* LayerPanZoom::layer() {
    auto* layer = engine::create<LayerPanZoom>();
    return layer->init() ? layer : nullptr;
}

LayerPanZoom::LayerPanZoom() {
    // The edge distances and limits below reckon with anchor(), so the position has to mean the
    // anchor's place.
    setIgnoresAnchor(false);
    Layer::setTouchEnabled(true);
}

void LayerPanZoom::setMaxScale(float limit) {
    maxScale_ = limit;
    // The new limit is stored first because setScale() clamps to the stored limits.
    setScale(std::min(scale(), limit));
}

void LayerPanZoom::setMinScale(float limit) {
    minScale_ = limit;
    setScale(std::max(scale(), limit));
}

float LayerPanZoom::minPossibleScale() const {
    // Content that is not there yet, such as a map whose jar is still on its way, covers nothing at any scale.
    if (!hasBounds() || contentSize().width <= 0 || contentSize().height <= 0) {
        return minScale_;
    }
    // The axis that needs more decides: bounds of 960 x 640 over content of 1920 x 1000 give 0.5
    // and 0.64, so 0.64.
    return std::max(panBoundsRect_.size.width / contentSize().width, panBoundsRect_.size.height / contentSize().height);
}

void LayerPanZoom::setPanBoundsRect(engine::Rect bounds) {
    panBoundsRect_ = bounds;
    setScale(minPossibleScale());
    // setScale() leaves the position alone, so setting it again applies the new bounds at the new
    // scale.
    setPosition(position());
}

float LayerPanZoom::topEdgeDistance() const {
    return wholeGap(panBoundsRect_.maxY() - (position().y + boundingBox().size.height * (1 - anchor().y)));
}

float LayerPanZoom::bottomEdgeDistance() const {
    return wholeGap(position().y - boundingBox().size.height * anchor().y - panBoundsRect_.minY());
}

float LayerPanZoom::leftEdgeDistance() const {
    return wholeGap(position().x - boundingBox().size.width * anchor().x - panBoundsRect_.minX());
}

float LayerPanZoom::rightEdgeDistance() const {
    return wholeGap(panBoundsRect_.maxX() - (position().x + boundingBox().size.width * (1 - anchor().x)));
}

void LayerPanZoom::setScale(float scale) {
    // The upper limit is applied last and wins if the two ever cross. The delegate hears of each
    // call, even one that changes nothing.
    Layer::setScale(std::min(std::max(scale, minScale_), maxScale_));
    if (delegate_) {
        delegate_->onScaleChange(this, this->scale());
    }
}

void LayerPanZoom::setPosition(Point position) {
    if (hasBounds()) {
        // Content smaller than the bounds ends at their right and top edges.
        const Size box = boundingBox().size;
        // Bounds from 0 to 960 and a box 1200 wide with its anchor in the middle allow x from 360
        // to 600.
        position.x = std::max(std::min(position.x, panBoundsRect_.minX() + box.width * anchor().x),
                              panBoundsRect_.maxX() - box.width * (1 - anchor().x));
        position.y = std::max(std::min(position.y, panBoundsRect_.minY() + box.height * anchor().y),
                              panBoundsRect_.maxY() - box.height * (1 - anchor().y));
    }
    Layer::setPosition(position);
}

void LayerPanZoom::setTouchEnabled(bool enabled) {
    touches_.clear();
    Layer::setTouchEnabled(enabled);
}

void LayerPanZoom::touchesBegan(const engine::TouchList& touches) {
    touches_.insert(touches_.end(), touches.begin(), touches.end());
}

void LayerPanZoom::touchesMoved(const engine::TouchList&) {
    // The delegate may switch the touches off, which empties the list.
    const engine::TouchList down = touches_;
    if (down.size() == 1) {
        pan(*down[0]);
    } else if (down.size() > 1) {
        // The two fingers that landed first steer; further ones have no effect while these are
        // down.
        pinch(*down[0], *down[1]);
    }
}

void LayerPanZoom::pan(const engine::Touch& touch) {
    setPosition(position() + touch.delta());
    // Tested before this step is added. With a limit of 315 and steps of 200, the third step is
    // the first to be reported, though the content follows from the first.
    if (touchDistance_ > maxTouchDistanceToClick_ && delegate_) {
        delegate_->onMoved(this, position());
    }
    if (!touches_.empty()) {
        touchDistance_ += touch.delta().length();
    }
}

void LayerPanZoom::pinch(const engine::Touch& first, const engine::Touch& second) {
    const Point centre = (first.location() + second.location()) / 2;
    const Point previousCentre = (previousLocation(first) + previousLocation(second)) / 2;
    const float previousSpread = previousLocation(first).distanceTo(previousLocation(second));

    // Two fingers on one spot have no spread to divide by; their common movement below still
    // counts.
    if (previousSpread > 0) {
        const float previousScale = scale();
        // The content point under the fingers, taken before the scale changes.
        const Point held = toLocalFromAnchor(centre);
        setScale(previousScale * first.location().distanceTo(second.location()) / previousSpread);
        // The first call applies the fixed limits, this one raises the result until the bounds are
        // covered.
        setScale(std::max(scale(), minPossibleScale()));
        if (scale() != previousScale) {
            // Keeps the held point under the fingers: from scale 1 to 1.5, a point 100 right of
            // the anchor would drift 50 to the right, so the layer goes 50 to the left. It uses
            // the scale really reached, after the limits.
            setPosition(position() - held * (scale() - previousScale));
        }
    }
    if (centre != previousCentre) {
        setPosition(position() + centre - previousCentre);
    }
    // No later step can bring the gesture back to a click, even when one finger stays down.
    // forget() resets it after the last one.
    touchDistance_ = std::numeric_limits<float>::infinity();
}

void LayerPanZoom::touchesEnded(const engine::TouchList& touches) {
    // Has to be asked before forget() empties the list. With several fingers down, the delegate
    // hears nothing.
    if (touches_.size() == 1 && delegate_) {
        const Point point = toLocalFromAnchor(touches_.front()->location());
        if (touchDistance_ < maxTouchDistanceToClick_) {
            delegate_->onClicked(this, point, 1);
        } else {
            delegate_->onMoveEnd(this, point);
        }
    }
    forget(touches);
    if (touches_.empty() && !rubberEffectRecovering_) {
        recoverPositionAndScale();
    }
}

void LayerPanZoom::touchesCancelled(const engine::TouchList& touches) {
    forget(touches);
}

void LayerPanZoom::touchesAbandoned() {
    touches_.clear();
    touchDistance_ = 0;
}

void LayerPanZoom::forget(const engine::TouchList& touches) {
    for (const auto& touch : touches) {
        std::erase(touches_, touch);
    }
    if (touches_.empty()) {
        touchDistance_ = 0;
    }
}

void LayerPanZoom::recoverPositionAndScale() {
    // A gap of 30 on the right moves the layer by +30, one on the left by -30.
    const Point inwards{rightEdgeDistance() - leftEdgeDistance(), topEdgeDistance() - bottomEdgeDistance()};
    if (!hasBounds() || rightEdgeDistance() + leftEdgeDistance() + topEdgeDistance() + bottomEdgeDistance() == 0) {
        return;
    }
    const float covering = minPossibleScale();
    // Only a glide that also grows the content sets this; until recoverEnded() clears it,
    // touchesEnded() starts no second one.
    rubberEffectRecovering_ = covering > scale();
    const Point target = rubberEffectRecovering_ ? positionAtScale(covering) : position() + inwards;
    auto* glide = engine::create<Recovery>(rubberEffectRecoveryTime_, target, std::max(covering, scale()));
    runAction(action::sequence({glide, action::call(this, &LayerPanZoom::recoverEnded)}));
}

/// Where the content, grown to `scale`, closes its gaps: against the one edge of an axis that has a gap, or centred
/// when both have one or the other axis has none.
Point LayerPanZoom::positionAtScale(float scale) const {
    const Size window = engine::Director::instance().windowSize();
    const Size content = contentSize() * scale;
    const bool left = leftEdgeDistance() > 0;
    const bool right = rightEdgeDistance() > 0;
    const bool bottom = bottomEdgeDistance() > 0;
    const bool top = topEdgeDistance() > 0;

    // For a room of 960, a length of 1200 and an anchor of 0.5: a gap at the low edge alone gives
    // 600, one at the high edge alone 360, and centring 480.
    const auto along = [](bool low, bool high, bool otherAxis, float now, float room, float length, float anchor) {
        if (!low && !high) {
            return now;
        }
        if ((low && high) || !otherAxis) {
            return room / 2 + length * (anchor - 0.5f);
        }
        return low ? length * anchor : room - length * (1 - anchor);
    };
    return {along(left, right, bottom || top, position().x, window.width, content.width, anchor().x),
            along(bottom, top, left || right, position().y, window.height, content.height, anchor().y)};
}

Point LayerPanZoom::positionCentring(Point point) const {
    // The point is measured from the anchor in unscaled units. In a 960 x 640 window at scale 2,
    // (100, 50) gives (280, 220).
    return engine::Director::instance().windowSize().center() - point * scale();
}

float LayerPanZoom::correctLookTo(Point point) {
    const Point start = position();
    // Jumps there and back to learn the goal as setPosition() limits it. The time then fits the
    // real path: 400 points take half a second. The jump also stops an earlier glide, which would
    // otherwise pull against the new one.
    fastLookTo(point);
    const Point target = position();
    setPosition(start);

    const float seconds = start.distanceTo(target) / kLookPointsPerSecond;
    engine::Action* const glide = action::sineOut(action::moveTo(seconds, target));
    glide->setTag(kLookActionTag);
    runAction(glide);
    return seconds;
}

void LayerPanZoom::fastLookTo(Point point) {
    stopActionByTag(kLookActionTag);
    setPosition(positionCentring(point));
}

void CityMapLayer::setPosition(Point position) {
    const Point margin = kCityHiddenMargin * scale();
    const Size box = boundingBox().size;
    const Size view = engine::Director::instance().visibleSize();
    // Goes past LayerPanZoom's own limits straight to Layer. The sums count from the box's lower
    // left corner: at scale 1, a box 2000 wide in a view of 960 may have x from -1210 to -170.
    Layer::setPosition({std::max(std::min(position.x, -margin.x), view.width - box.width - margin.x),
                        std::max(std::min(position.y, -margin.y), view.height - box.height - margin.y)});
}
