#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Slider;
class Sprite;
}  // namespace engine

/// What both pickers are made of: a slider, built from three sprites of the layout, between a minus and a plus button.
class SliderRow : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }

    virtual void setValues(float minimum, float maximum);
    void setTouchPriority(int priority) override;

    /// Its `kValueChanged` event follows every change of the picker's value that is shown.
    engine::Slider* slider() const { return slider_; }

protected:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Button* plusButton_ = nullptr;
    engine::Button* minusButton_ = nullptr;

private:
    engine::Sprite* sliderBackground_ = nullptr;
    engine::Sprite* sliderFill_ = nullptr;
    engine::Sprite* sliderSelector_ = nullptr;
    engine::Layer* sliderLayer_ = nullptr;
    engine::Slider* slider_ = nullptr;
};

/// A picker that takes one step per tap.
class SlideBar : public SliderRow {
public:
    float getValue() const;
    void setValue(float value);

private:
    void onLayoutLoaded() override;
    void plus() { setValue(getValue() + 1); }
    void minus();
};
