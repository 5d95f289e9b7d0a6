/*
 * Picks a whole number with a slider and two buttons, and keeps it in `value_`. The value and the
 * slider can each change the other, and `holding_` decides the direction: while it is set, the
 * slider follows the value and its own events are ignored.
 */
#include "ui/widget/control/PlusMinusBar.h"

#include <algorithm>
#include <cmath>

#include "engine/control/Slider.h"
#include "logic/core/Numbers.h"

using engine::Control;

namespace {

constexpr float kHoldDelay = 0.5f;
constexpr float kRepeatInterval = 0.1f;
constexpr float kAccelerationStep = 0.001f;
constexpr float kMaxAcceleration = 0.05f;

}  // namespace

void PlusMinusBar::bind(engine::Binder& layout) {
    SliderRow::bind(layout);
    layout.selector("plus", &PlusMinusBar::plus);
    layout.selector("minus", &PlusMinusBar::minus);
}

void PlusMinusBar::onLayoutLoaded() {
    SliderRow::onLayoutLoaded();
    slider()->addHandler(this, &PlusMinusBar::sliderValueChanged, Control::kValueChanged);
}

void PlusMinusBar::setValues(float minimum, float maximum) {
    minimum_ = truncatedTo<int>(minimum);
    maximum_ = truncatedTo<int>(maximum);
    SliderRow::setValues(minimum, maximum);
}

void PlusMinusBar::setValue(double value, bool moveSlider) {
    // The limits are compared before the conversion, so a value far outside the range of `int` is
    // not converted. With limits 0 and 10, 12.7 gives 10 and 3.9 gives 3.
    value_ = value <= minimum_ ? minimum_ : value >= maximum_ ? maximum_ : truncatedTo<int>(value);
    if (moveSlider || holding_) {
        slider()->setValue(getValue());
    }
}

void PlusMinusBar::onButton(int direction, int event) {
    if (event == Control::kTouchDown) {
        direction_ = direction;
        holding_ = true;
        acceleration_ = kAccelerationStep;
        schedule(&PlusMinusBar::updateButton, kRepeatInterval, engine::Scheduler::kForever, kHoldDelay);
    }
    if (event == Control::kTouchUpInside) {
        // This must run before `holding_` is cleared, as that flag makes the slider follow here.
        // The sum is made in `double`, so a step beyond the largest `int` cannot overflow.
        setValue(static_cast<double>(value_) + direction, false);
    }
    if (event & (Control::kTouchUpInside | Control::kTouchUpOutside | Control::kTouchCancel)) {
        holding_ = false;
        unscheduleAll();
    }
}

void PlusMinusBar::updateButton() {
    const auto range = static_cast<float>(int64_t{maximum_} - minimum_);
    // With a range of 1000 the first repeat adds 1, and at the cap each adds 50.
    const double step = std::trunc(range * acceleration_);
    setValue(value_ + step * direction_, false);
    acceleration_ = std::min(acceleration_ + kAccelerationStep, kMaxAcceleration);
}

void PlusMinusBar::sliderValueChanged() {
    if (!holding_) {
        setValue(slider()->value(), false);
    }
}
