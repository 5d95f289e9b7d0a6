/*
 * Shows the time that a Timer reports in a label, and switches the timer off once that time falls
 * below zero.
 */
#include "logic/core/TimeCounter.h"

#include "engine/text/Text.h"

engine::Ref<TimeCounter> TimeCounter::create(engine::Text* label, float time) {
    auto counter = engine::makeRef<TimeCounter>();
    if (auto* object = dynamic_cast<engine::Object*>(label)) {
        counter->label_ = label;
        counter->labelObject_ = object;
        counter->timer_ = engine::makeRef<Timer>();
        counter->timeRemind_ = time;
    }
    return counter;
}

void TimeCounter::on() {
    if (!timer_) {
        return;
    }
    // Not earlier: timer and counter hold each other until the timer is switched off.
    timer_->addListener(this);
    timer_->on();
    // Comes after addListener because setTime informs the listeners at once, which puts the start
    // time into the label.
    timer_->setTime(timeRemind_);
}

void TimeCounter::onTimeChange(float time) {
    if (time < 0) {
        timer_->off();
    }
    label_->setText(prefixString_ + Timer::toString(time));
}
