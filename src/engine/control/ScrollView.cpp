/*
 * Moves a container under a finger and lets it glide on afterwards. `touchBegan` and `watchTouch`
 * both lead to `follow`, which remembers the finger and schedules `advance`. While the finger is
 * down, `touchMoved` shifts the container and sums the steps, and `advance` merely turns that sum
 * into a velocity. Once the finger is gone, `advance` moves the container itself until it rests,
 * then unschedules itself. Both use `overshoot` to stop the content at its ends or let it bounce,
 * and both finish in `moveContainer`, which informs subclasses through `offsetChanged`.
 */
#include "engine/control/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr float kTapDistance = 10;
/// The share of the finger's movement that the content follows beyond its ends.
constexpr float kOverpull = 0.4f;
/// Rates of exponential decay, per second.
constexpr float kGlideFriction = 2.5f;
constexpr float kOvershootFriction = 25;
constexpr float kSpring = 14;
constexpr float kVelocityMemory = 20;
/// Below these the content counts as standing.
constexpr float kRestSpeed = 15;
constexpr float kRestDistance = 0.5f;

// Depends on elapsed time, not on the number of frames: two half steps multiply to the same factor
// as one whole step. At 60 frames a second, a rate of 14 leaves about 0.79 per frame.
float remaining(float rate, float seconds) {
    return std::exp(-rate * seconds);
}

}  // namespace

ScrollView::ScrollView(Size viewSize, Node* container) {
    // Qualified because this class's own `setContentSize` forwards to the container, which is not
    // set yet.
    Layer::setContentSize(viewSize);
    setContainer(container ? container : create<Layer>());
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
}

void ScrollView::setViewSize(Size size) {
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(Size size) {
    container_->setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_.get()) {
        return;
    }
    if (const Ref<Node> replaced = std::exchange(container_, container)) {
        replaced->removeFromParent();
    }
    container->removeFromParent();
    container->setIgnoresAnchor(false);
    container->setAnchor({});
    // The view's own `addChild` would try to put the container into itself.
    Layer::addChild(container, container->zOrder(), container->tag());
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    container_->addChild(child, zOrder, tag);
}

Point ScrollView::minContentOffset() const {
    return {viewSize().width - contentSize().width * container_->scaleX(),
            viewSize().height - contentSize().height * container_->scaleY()};
}

// The nesting order settles content smaller than the view, where `low` is positive: x ends at 0,
// the left, and y at `low.y`, the top. Content 200 high in a view 300 high gives y = 100.
Point ScrollView::clamped(Point offset) const {
    const Point low = minContentOffset();
    return {std::min(std::max(offset.x, low.x), 0.f), std::max(std::min(offset.y, 0.f), low.y)};
}

void ScrollView::setContentOffset(Point offset) {
    // Putting the same offset back, as after a reload, does not stop a glide.
    if (offset != contentOffset()) {
        velocity_ = {};
    }
    moveContainer(bounces_ ? offset : clamped(offset));
}

void ScrollView::moveContainer(Point offset) {
    container_->setPosition(offset);
    offsetChanged();
}

Point ScrollView::alongDirection(Point vector) const {
    return {direction_ == ScrollDirection::Vertical ? 0 : vector.x,
            direction_ == ScrollDirection::Horizontal ? 0 : vector.y};
}

// Signed: with a lowest y of -700, an offset of 20 gives 20 and one of -730 gives -30. An axis
// that does not scroll gives 0.
Point ScrollView::overshoot(Point offset) const {
    return alongDirection(offset - clamped(offset));
}

bool ScrollView::isInMotion() const {
    return Scheduler::instance().isScheduledForTarget(&ScrollView::advance, this);
}

void ScrollView::registerForTouches() {
    TouchDispatcher::instance().addTargeted(this, touchPriority(), false);
}

bool ScrollView::clipsAway(Point world) const {
    return clips_ && !Rect({}, viewSize()).contains(toLocal(world));
}

bool ScrollView::touchBegan(Touch& touch) {
    return follow(touch);
}

bool ScrollView::watchTouch(Touch& touch) {
    return follow(touch);
}

bool ScrollView::follow(Touch& touch) {
    if (finger_ || !Rect({}, viewSize()).contains(toLocal(touch.location())) || !isExposedAt(touch.location())) {
        return false;
    }
    // A finger that comes down on a gliding list stops it, and is a tap until it moves, as on a phone.
    finger_ = &touch;
    dragging_ = false;
    velocity_ = {};
    draggedThisFrame_ = {};
    Scheduler::instance().schedule(this, &ScrollView::advance);
    return true;
}

bool ScrollView::takeTouch(Touch& touch) {
    if (TouchDispatcher::instance().takeOver(this, touch)) {
        return true;
    }
    letGo();
    return false;
}

void ScrollView::touchMoved(Touch& touch) {
    if (finger_ != &touch) {
        return;
    }
    // Read before `dragging_` changes, so the first step of a drag runs from where the touch
    // started and makes up the distance held back as a possible tap. With the finger 6 and then 12
    // units from its start, the steps are none and then 12.
    const Point from = dragging_ ? touch.previousLocation() : touch.startLocation();
    const bool wasDragging = dragging_;
    dragging_ = dragging_ || touch.location().distanceTo(touch.startLocation()) > kTapDistance;
    if (!dragging_ || (!wasDragging && !takeTouch(touch))) {
        return;
    }
    const Point step = alongDirection(toLocal(touch.location()) - toLocal(from));
    draggedThisFrame_ += step;

    const Point before = overshoot(contentOffset());
    const Point target = contentOffset() + step;
    const Point beyond = overshoot(target);
    // Starts from the present overshoot, so only the new movement is damped: at 10 beyond the end,
    // a pull of 20 more gives 10 + 20 * 0.4 = 18.
    const auto resisted = [](float was, float now) { return now == 0 ? 0 : was + (now - was) * kOverpull; };
    const Point allowed = bounces_ ? Point{resisted(before.x, beyond.x), resisted(before.y, beyond.y)} : Point{};
    moveContainer(target - beyond + allowed);
}

void ScrollView::touchEnded(Touch&) {
    letGo();
}

// No fling follows, but `advance` stays scheduled and still brings content back from beyond its
// ends.
void ScrollView::touchCancelled(Touch&) {
    letGo();
    velocity_ = {};
}

void ScrollView::letGo() {
    finger_.reset();
    dragging_ = false;
}

void ScrollView::touchesAbandoned() {
    letGo();
    velocity_ = {};
}

void ScrollView::advance(float seconds) {
    if (seconds <= 0) {
        return;
    }
    if (finger_) {
        // A running average of the finger's speed. At 60 frames a second the old velocity keeps a
        // weight of about 0.72, so a finger that pauses before lifting lets the fling fade.
        const float kept = remaining(kVelocityMemory, seconds);
        velocity_ = velocity_ * kept + std::exchange(draggedThisFrame_, {}) * ((1 - kept) / seconds);
        return;
    }

    const Point target = contentOffset() + velocity_ * seconds;
    const Point beyond = overshoot(target);
    // Works per axis: one beyond its end brakes at ten times the glide's rate, or stops at once
    // without bouncing, while the other glides on.
    const auto slowed = [&](float speed, float excess) {
        if (excess == 0) {
            return speed * remaining(kGlideFriction, seconds);
        }
        return bounces_ ? speed * remaining(kOvershootFriction, seconds) : 0;
    };
    velocity_ = {slowed(velocity_.x, beyond.x), slowed(velocity_.y, beyond.y)};

    Point allowed = bounces_ ? beyond * remaining(kSpring, seconds) : Point{};
    // Both must be small, since content that stands far beyond its end has yet to spring back.
    // Clearing `allowed` then lands it exactly on the end.
    if (velocity_.length() < kRestSpeed && allowed.length() < kRestDistance) {
        velocity_ = {};
        allowed = {};
        Scheduler::instance().unschedule(this, &ScrollView::advance);
    }
    moveContainer(target - beyond + allowed);
}

void ScrollView::visitContent(Renderer& renderer) {
    if (clips_) {
        renderer.withScissor({{}, viewSize()}, [&] { Layer::visitContent(renderer); });
    } else {
        Layer::visitContent(renderer);
    }
}

}  // namespace engine
