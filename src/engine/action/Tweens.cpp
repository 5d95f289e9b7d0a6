/*
 * Holds the actions that change a node's position, scale, rotation, colour, picture or visibility,
 * or call back. Most are a `Tween`: its `Begin` reads the node at the start and returns an
 * `Advance`, which is then called with the progress. Start values are thus those of the moment the
 * action starts, not of its creation, and a restart reads them afresh. The functions refer to the
 * node without holding it, so they must not run after it is gone. Actions made without a `Reverse`
 * give null when reversed.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tintable.h"

namespace engine::action {
namespace {

/// An action made of a function that looks at the node when the action starts, and returns how to advance it.
class Tween : public IntervalAction {
public:
    using Advance = std::function<void(float progress)>;
    using Begin = std::function<Advance(Node& node)>;
    using Reverse = std::function<IntervalAction*()>;

    Tween(float duration, Begin begin, Reverse reverse)
        : IntervalAction(duration), begin_(std::move(begin)), reverse_(std::move(reverse)) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        // Replaces the function of the last run, together with any state that it gathered, such as
        // the shift of a move.
        advance_ = std::make_shared<Advance>(begin_(*target));
    }

    void update(float progress) override {
        // A callback may start this very action again.
        if (const auto advance = advance_; advance && *advance) {
            (*advance)(progress);
        }
    }

    // The copy shares the current `advance_` until its own start makes a new one.
    IntervalAction* copy() const override { return create<Tween>(*this); }
    IntervalAction* reverse() const override { return reverse_ ? reverse_() : nullptr; }

private:
    Begin begin_;
    Reverse reverse_;
    std::shared_ptr<Advance> advance_;
};

IntervalAction* tween(float duration, Tween::Begin begin, Tween::Reverse reverse = nullptr) {
    return create<Tween>(duration, std::move(begin), std::move(reverse));
}

IntervalAction* instant(const std::function<void(Node&)>& effect, Tween::Reverse reverse) {
    // The effect happens in `update` and not at the start, so in a sequence it takes its turn like
    // any other part.
    return tween(
        0, [effect](Node& node) { return [effect, &node](float) { effect(node); }; }, std::move(reverse));
}

/// Shows a sprite's pictures in turn. Many run in every frame, so a step reads the action and its pictures alone.
class Animation : public IntervalAction {
public:
    Animation(std::vector<Ref<SpriteFrame>> frames, float secondsPerFrame)
        : IntervalAction(static_cast<float>(frames.size()) * secondsPerFrame),
          frames_(std::move(frames)),
          secondsPerFrame_(secondsPerFrame) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        // Looked up once per start instead of in each step. An empty list also leaves it null, as
        // `update` could not clamp to a last index of -1.
        sprite_ = frames_.empty() ? nullptr : dynamic_cast<Sprite*>(target);
    }

    void update(float progress) override {
        if (sprite_) {
            const auto count = static_cast<float>(frames_.size());
            // Of 4 pictures, progress 0.5 shows index 2. Progress 1 would give 4 and is held at 3,
            // and an easing that overshoots is held at either end as well.
            sprite_->setFrame(frames_[static_cast<size_t>(std::clamp(progress * count, 0.f, count - 1))]);
        }
    }

    IntervalAction* copy() const override { return create<Animation>(frames_, secondsPerFrame_); }
    IntervalAction* reverse() const override {
        return create<Animation>(std::vector(frames_.rbegin(), frames_.rend()), secondsPerFrame_);
    }

private:
    std::vector<Ref<SpriteFrame>> frames_;
    float secondsPerFrame_;
    Sprite* sprite_ = nullptr;
};

Point mix(Point from, Point to, float progress) {
    // Progress outside 0 to 1 is carried on beyond the ends, which lets `backOut` run past its
    // goal and return.
    return {std::lerp(from.x, to.x, progress), std::lerp(from.y, to.y, progress)};
}

uint8_t mix(uint8_t from, uint8_t to, float progress) {
    // An overshooting easing would leave the range of a byte, where the conversion is undefined.
    // Fractions are cut off: halfway from 0 to 255 is 127.
    return static_cast<uint8_t>(std::clamp(std::lerp(float(from), float(to), progress), 0.f, 255.f));
}

/// Leads the node along `path`, shifted by whatever else moves it meanwhile.
Tween::Advance follow(Node& node, std::function<Point(float)> path) {
    return [&node, path = std::move(path), last = node.position(), shift = Point()](float progress) mutable {
        // Whatever the node moved since the last step was not done here. If this move left it at x
        // = 40 and it is now at 50, the shift grows by 10, and a path that ends at 100 leads to
        // 110.
        shift += node.position() - last;
        node.setPosition(path(progress) + shift);
        // Read back from the node, so that a position it stores differently is not taken for a
        // move by others.
        last = node.position();
    };
}

Tween::Advance moving(Node& node, Point goal) {
    return follow(node, [from = node.position(), goal](float progress) { return mix(from, goal, progress); });
}

Tween::Advance scaling(Node& node, Point goal) {
    // Unlike a move, this sets absolute values, so changes that others make to the scale meanwhile
    // are overwritten. `turning` does the same with the rotation.
    return [&node, from = Point{node.scaleX(), node.scaleY()}, goal](float progress) {
        const Point scale = mix(from, goal, progress);
        node.setScaleX(scale.x);
        node.setScaleY(scale.y);
    };
}

Tween::Advance turning(Node& node, float degrees) {
    return [&node, from = node.rotation(), degrees](float progress) { node.setRotation(from + degrees * progress); };
}

Tween::Advance fading(Node& node, uint8_t from, uint8_t to) {
    return [&node, from, to](float progress) {
        // Asked in each step, so a node without a tintable is passed over.
        if (Tintable* tintable = node.tintable()) {
            tintable->setOpacity(mix(from, to, progress));
        }
    };
}

}  // namespace

IntervalAction* moveTo(float duration, Point position) {
    return tween(duration, [=](Node& node) { return moving(node, position); });
}

IntervalAction* moveBy(float duration, Point offset) {
    // The goal is fixed at the start, from the position that the node has then.
    return tween(
        duration, [=](Node& node) { return moving(node, node.position() + offset); },
        [=] { return moveBy(duration, -offset); });
}

IntervalAction* bezierTo(float duration, Point firstControl, Point secondControl, Point end) {
    return tween(duration, [=](Node& node) {
        return follow(node, [=, from = node.position()](float t) {
            const float u = 1 - t;
            // The weights of a cubic Bézier curve, which add up to 1: at t = 0.5 they are 1/8,
            // 3/8, 3/8 and 1/8. The control points are positions like `end`, not offsets from the
            // start.
            return from * (u * u * u) + firstControl * (3 * u * u * t) + secondControl * (3 * u * t * t) +
                   end * (t * t * t);
        });
    });
}

IntervalAction* scaleTo(float duration, float scale) {
    return scaleTo(duration, scale, scale);
}

IntervalAction* scaleTo(float duration, float scaleX, float scaleY) {
    return tween(duration, [=](Node& node) { return scaling(node, {scaleX, scaleY}); });
}

IntervalAction* scaleBy(float duration, float factor) {
    return scaleBy(duration, factor, factor);
}

IntervalAction* scaleBy(float duration, float factorX, float factorY) {
    return tween(
        duration,
        [=](Node& node) {
            // Multiplies the scale found at the start, so repeats build up: twice by 2 makes 4.
            return scaling(node, {node.scaleX() * factorX, node.scaleY() * factorY});
        },
        [=] { return scaleBy(duration, 1 / factorX, 1 / factorY); });
}

IntervalAction* rotateTo(float duration, float degrees) {
    // The remainder lies between -180 and 180. From 350 to 10 the difference of -340 becomes 20,
    // and the node ends at 370, which looks the same as 10.
    return tween(duration, [=](Node& node) { return turning(node, std::remainder(degrees - node.rotation(), 360.f)); });
}

IntervalAction* rotateBy(float duration, float degrees) {
    return tween(
        duration, [=](Node& node) { return turning(node, degrees); }, [=] { return rotateBy(duration, -degrees); });
}

IntervalAction* fadeIn(float duration) {
    return tween(
        duration, [](Node& node) { return fading(node, 0, 255); }, [=] { return fadeOut(duration); });
}

IntervalAction* fadeOut(float duration) {
    return tween(
        duration, [](Node& node) { return fading(node, 255, 0); }, [=] { return fadeIn(duration); });
}

IntervalAction* fadeTo(float duration, uint8_t opacity) {
    return tween(duration, [=](Node& node) {
        // Null becomes an empty `Advance`, so the action just lets its time pass.
        return node.tintable() ? fading(node, node.tintable()->opacity(), opacity) : nullptr;
    });
}

IntervalAction* tintTo(float duration, Color color) {
    return tween(duration, [=](Node& node) -> Tween::Advance {
        Tintable* tintable = node.tintable();
        if (!tintable) {
            return nullptr;
        }
        // Keeps the tintable found at the start, which therefore has to last as long as the action
        // runs.
        return [=, from = tintable->color()](float t) {
            tintable->setColor({mix(from.r, color.r, t), mix(from.g, color.g, t), mix(from.b, color.b, t)});
        };
    });
}

IntervalAction* animate(std::vector<Ref<SpriteFrame>> frames, float secondsPerFrame) {
    return create<Animation>(std::move(frames), secondsPerFrame);
}

IntervalAction* delay(float duration) {
    // There is nothing to advance, but the duration still counts, which is what holds back the
    // next part of a sequence.
    return tween(
        duration, [](Node&) { return nullptr; }, [=] { return delay(duration); });
}

IntervalAction* show() {
    return instant([](Node& node) { node.setVisible(true); }, hide);
}

IntervalAction* hide() {
    return instant([](Node& node) { node.setVisible(false); }, show);
}

IntervalAction* removeSelf() {
    return instant([](Node& node) { node.removeFromParent(); }, removeSelf);
}

IntervalAction* call(Callback callback, Object* object) {
    const Ref<Object> held(object);
    // Reversed, it makes the same call, at its mirrored place in a sequence.
    return instant([=](Node& node) { callback(&node, held); }, [=] { return call(callback, held); });
}

}  // namespace engine::action
