#pragma once

#include <limits>

#include "ui/widget/control/SliderRow.h"

/// Picks a whole number: one step per tap, and growing steps while a button is held.
class PlusMinusBar : public SliderRow {
public:
    void setValues(float minimum, float maximum) override;
    float getValue() const { return static_cast<float>(value_); }
    /// Clamps and truncates. The slider follows when `moveSlider` is set or a button is held.
    void setValue(double value, bool moveSlider);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    void plus(engine::Object*, int event) { onButton(1, event); }
    void minus(engine::Object*, int event) { onButton(-1, event); }
    void onButton(int direction, int event);
    void updateButton();
    void sliderValueChanged();

    int value_ = 0;
    int minimum_ = std::numeric_limits<int>::min();
    int maximum_ = std::numeric_limits<int>::max();
    int direction_ = 1;
    /// The share of the range that the next repeat adds.
    float acceleration_ = 0;
    bool holding_ = false;
};
