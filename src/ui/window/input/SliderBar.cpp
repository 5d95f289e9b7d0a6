/*
 * Ties an engine slider and two step buttons to one `SliderBarManager`, which owns the value and
 * its range. A drag or a click goes to the manager, whose notice then brings the slider and both
 * buttons up to date.
 */
#include "ui/window/input/SliderBar.h"

#include <algorithm>

#include "ui/window/TouchPriorities.h"

void SliderBarManager::updateValue(double value) {
    value = std::max(std::min(value, max_), min_);
    // Compared after clamping: in a range of 0 to 100, stepping up from 100 gives 101, is cut back
    // to 100 and notifies nobody.
    if (std::exchange(value_, value) != value) {
        notifyObservers(&SliderBarManagerObserver::updateSliderBar);
    }
}

void SliderBarManager::setMinValue(double min) {
    min_ = min;
    notifyObservers(&SliderBarManagerObserver::updateSliderBar);
}

void SliderBarManager::setMaxValue(double max) {
    // A full slider stays full: at 100 of 100, a new maximum of 250 makes the value 250, while a
    // value of 40 stays 40. The test needs the old maximum, so it comes before the assignment.
    if (value_ == max_) {
        value_ = max;
    }
    max_ = max;
    notifyObservers(&SliderBarManagerObserver::updateSliderBar);
}

void SliderBar::bind(engine::Binder& layout) {
    layout.member("backgroundSprite", backgroundSprite_);
    layout.member("fillSprite", fillSprite_);
    layout.member("selectorSprite", selectorSprite_);
    layout.member("sliderLayer", sliderLayer_);
    layout.member("decrementButton", decrementButton_);
    layout.member("incrementButton", incrementButton_);
}

void SliderBar::onLayoutLoaded() {
    for (engine::Sprite* part : {backgroundSprite_.get(), fillSprite_.get(), selectorSprite_.get()}) {
        // The sprites arrive with a parent from the layout and are detached before the slider
        // takes them as its parts.
        part->removeFromParent();
    }
    slider_ = engine::makeRef<engine::Slider>(backgroundSprite_, fillSprite_, selectorSprite_);
    slider_->setTouchPriority(kWindowContentTouchPriority);
    slider_->addHandler(this, &SliderBar::handleSliderValueChanging, engine::Control::kValueChanged);
    sliderLayer_->addChild(slider_);
    incrementButton_->senderClickSignal.connect(this, &SliderBar::handleClick);
    decrementButton_->senderClickSignal.connect(this, &SliderBar::handleClick);
}

void SliderBar::processManagerAssignment() {
    updateSliderBar();
    observeManager();
}

void SliderBar::updateSliderBar() {
    incrementButton_->setEnabled(manager_->isEnableIncrementButton());
    decrementButton_->setEnabled(manager_->isEnableDecrementButton());
    updateSlider();
}

void SliderBar::updateSlider() {
    // Setting the range or the value may make the slider report a change, perhaps with only half
    // of the new range in place. The flag keeps such reports, and values narrowed to float, from
    // being written back to the manager.
    updating_ = true;
    slider_->setMinimum(static_cast<float>(manager_->getMinValue()));
    slider_->setMaximum(static_cast<float>(manager_->getMaxValue()));
    slider_->setValue(static_cast<float>(manager_->getValue()));
    updating_ = false;
}

void SliderBar::handleSliderValueChanging() {
    if (manager_ && !updating_ && isVisible()) {
        manager_->updateValue(slider_->value());
    }
}

void SliderBar::handleClick(const vestra::shared_ptr<SkinnableButton>& button) {
    if (!manager_) {
        return;
    }
    if (button.get() == incrementButton_.get()) {
        manager_->increaseValue();
    } else {
        // Both buttons share this handler, so a sender other than the increment button counts as
        // the decrement button.
        manager_->decreaseValue();
    }
}
