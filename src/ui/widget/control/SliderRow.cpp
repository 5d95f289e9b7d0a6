/*
 * Builds a slider from three sprites of the layout and passes the range and the touch priority on
 * to it. The slider is null until `onLayoutLoaded` has run, so the setters must come later, and a
 * derived picker calls the base version before it uses the slider. `SlideBar` keeps no number
 * itself but reads and writes the slider's.
 */
#include "ui/widget/control/SliderRow.h"

#include "engine/control/Button.h"
#include "engine/control/Slider.h"
#include "engine/render/Sprite.h"

void SliderRow::bind(engine::Binder& layout) {
    layout.member("plusButton", plusButton_);
    layout.member("minusButton", minusButton_);
    layout.member("sliderBackground", sliderBackground_);
    layout.member("sliderFill", sliderFill_);
    layout.member("sliderSelector", sliderSelector_);
    layout.member("sliderLayer", sliderLayer_);
}

void SliderRow::onLayoutLoaded() {
    // On a repeated call the sprites already belong to the slider and must stay there.
    if (slider_) {
        return;
    }
    for (engine::Sprite* part : {sliderBackground_, sliderFill_, sliderSelector_}) {
        part->removeFromParent();
    }
    slider_ = engine::create<engine::Slider>(sliderBackground_, sliderFill_, sliderSelector_);
    sliderLayer_->addChild(slider_);
}

void SliderRow::setValues(float minimum, float maximum) {
    slider_->setMinimum(minimum);
    slider_->setMaximum(maximum);
}

void SliderRow::setTouchPriority(int priority) {
    slider_->setTouchPriority(priority);
    plusButton_->setTouchPriority(priority);
    minusButton_->setTouchPriority(priority);
}

void SlideBar::onLayoutLoaded() {
    SliderRow::onLayoutLoaded();
    plusButton_->addHandler(this, &SlideBar::plus);
    minusButton_->addHandler(this, &SlideBar::minus);
}

float SlideBar::getValue() const {
    return slider()->value();
}

void SlideBar::setValue(float value) {
    slider()->setValue(value);
}

void SlideBar::minus() {
    // At the minimum a press leaves the slider untouched.
    if (getValue() > slider()->minimum()) {
        setValue(getValue() - 1);
    }
}
