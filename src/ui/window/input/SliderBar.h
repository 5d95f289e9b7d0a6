#pragma once

#include "engine/control/Slider.h"
#include "engine/render/Sprite.h"
#include "ui/window/ManageableView.h"
#include "ui/window/button/IconButton.h"

class SliderBarManagerObserver {
public:
    virtual ~SliderBarManagerObserver() = default;

    virtual void updateSliderBar() = 0;
};

/// An amount within a range. Dragging gives fractions; nothing is rounded to the step.
class SliderBarManager : public ViewManager, public ObservableSubject<SliderBarManagerObserver> {
public:
    double getValue() const { return value_; }
    /// Clamps; the minimum wins over a maximum below it.
    void updateValue(double value);
    void increaseValue() { updateValue(value_ + step_); }
    void decreaseValue() { updateValue(value_ - step_); }

    /// A new range does not clamp the value, but a value at the maximum follows it.
    double getMinValue() const { return min_; }
    void setMinValue(double min);
    double getMaxValue() const { return max_; }
    void setMaxValue(double max);

    double getChangeValueStep() const { return step_; }
    void setChangeValueStep(double step) { step_ = step; }

    bool isEnableIncrementButton() const { return value_ < max_; }
    bool isEnableDecrementButton() const { return value_ > min_; }

private:
    double min_ = 0;
    double max_ = 100;
    double value_ = 100;
    double step_ = 1;
};

/// A slider between a minus and a plus button.
class SliderBar : public engine::Layer,
                  public engine::LayoutOwner,
                  public ObservingView<SliderBarManager, SliderBarManagerObserver> {
public:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void processManagerAssignment() override;
    void updateSliderBar() override;
    void updateSlider();
    void handleSliderValueChanging();
    void handleClick(const vestra::shared_ptr<SkinnableButton>& button);

    engine::Ref<engine::Sprite> backgroundSprite_;
    engine::Ref<engine::Sprite> fillSprite_;
    engine::Ref<engine::Sprite> selectorSprite_;
    engine::Ref<engine::Layer> sliderLayer_;
    engine::Ref<IconButton> decrementButton_;
    engine::Ref<IconButton> incrementButton_;
    engine::Ref<engine::Slider> slider_;
    bool updating_ = false;
};
