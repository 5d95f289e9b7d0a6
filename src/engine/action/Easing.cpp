/*
 * Bends the time of an action without changing its length. `ease` wraps the action in an `Ease`,
 * which drives it through `update` with the progress that a curve returns. The curves lead from 0
 * to 1 but may leave that range in between, so the wrapped action has to cope with progress below
 * 0 or above 1.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/action/Actions.h"

namespace engine::action {
namespace {

using Curve = std::function<float(float)>;

/// The same curve seen from its end: an ease-in becomes an ease-out.
Curve mirrored(Curve curve) {
    return [curve = std::move(curve)](float t) { return 1 - curve(1 - t); };
}

Curve inAndOut(Curve curve) {
    // Both halves meet in the middle, as the curve is 1 at 1. With a square, 0.25 gives 0.25 / 2 =
    // 0.125 and 0.75 gives 1 - 0.125 = 0.875.
    return [curve = std::move(curve)](float t) { return t < 0.5f ? curve(2 * t) / 2 : 1 - curve(2 - 2 * t) / 2; };
}

Curve power(float exponent) {
    // An outer easing can pass a negative time, whose fractional power would be NaN.
    return [exponent](float t) { return std::pow(std::fmax(t, 0.f), exponent); };
}

float sine(float t) {
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}

float back(float t) {
    constexpr float kTenPercentOvershoot = 1.70158f;
    // Dips to about -0.1 near t = 0.42 before it rises to 1.
    return t * t * ((kTenPercentOvershoot + 1) * t - kTenPercentOvershoot);
}

/// A fall and three rebounds, each half as long as the one before.
float bounce(float t) {
    constexpr float kLengthInFalls = 2.75f;
    const float time = t * kLengthInFalls;
    if (time < 1) {
        return time * time;
    }
    // Counted in falls, the rebounds last 1, 0.5 and 0.25, which with the fall of 1 makes 2.75.
    // Their middles lie at 1.5, 2.25 and 2.625, where the curve drops back to 0.75, 0.9375 and
    // about 0.984.
    const float halfLength = time < 2 ? 0.5f : time < 2.5f ? 0.25f : 0.125f;
    const float fromPeak = time - (3 - 3 * halfLength);
    return 1 - halfLength * halfLength + fromPeak * fromPeak;
}

// `Ease` and this function need each other. A null action passes through as null, so an action
// that cannot be reversed stays so when eased.
IntervalAction* ease(IntervalAction* action, Curve curve);

class Ease : public IntervalAction {
public:
    Ease(IntervalAction* action, Curve curve)
        : IntervalAction(action->duration()), action_(action), curve_(std::move(curve)) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        action_->start(target);
    }

    void stop() override {
        action_->stop();
        IntervalAction::stop();
    }

    // The end is passed on exactly: a curve that rounds to just below 1 would leave the last part
    // of a sequence unfinished.
    void update(float progress) override { action_->update(progress == 1 ? 1 : curve_(progress)); }
    IntervalAction* copy() const override { return ease(action_->copy(), curve_); }
    IntervalAction* reverse() const override { return ease(action_->reverse(), mirrored(curve_)); }

private:
    Ref<IntervalAction> action_;
    Curve curve_;
};

IntervalAction* ease(IntervalAction* action, Curve curve) {
    return action ? create<Ease>(action, std::move(curve)) : nullptr;
}

}  // namespace

IntervalAction* easeIn(IntervalAction* action, float rate) {
    return ease(action, power(rate));
}

IntervalAction* easeOut(IntervalAction* action, float rate) {
    // This is the inverse power and not the mirrored ease-in: at rate 2, a time of 0.25 gives its
    // root, 0.5.
    return ease(action, power(1 / rate));
}

IntervalAction* easeInOut(IntervalAction* action, float rate) {
    return ease(action, inAndOut(power(rate)));
}

IntervalAction* sineIn(IntervalAction* action) {
    return ease(action, sine);
}

IntervalAction* sineOut(IntervalAction* action) {
    return ease(action, mirrored(sine));
}

IntervalAction* sineInOut(IntervalAction* action) {
    return ease(action, inAndOut(sine));
}

IntervalAction* backIn(IntervalAction* action) {
    return ease(action, back);
}

IntervalAction* backOut(IntervalAction* action) {
    return ease(action, mirrored(back));
}

IntervalAction* backInOut(IntervalAction* action) {
    return ease(action, inAndOut(back));
}

IntervalAction* bounceIn(IntervalAction* action) {
    // `bounce` lands at its end and so is already the easing out.
    return ease(action, mirrored(bounce));
}

IntervalAction* bounceOut(IntervalAction* action) {
    return ease(action, bounce);
}

}  // namespace engine::action
