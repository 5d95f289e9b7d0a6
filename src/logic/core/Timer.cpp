/*
 * Keeps a time that each update moves by the elapsed seconds times a factor, and reports every
 * change to the listeners, oldest first. The timer holds its listeners by reference, so switching
 * it off also releases them.
 */
#include "logic/core/Timer.h"

#include "engine/base/Scheduler.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"

bool ListenableInterface::addListener(engine::Object* listener) {
    if (listener && !listeners_.any([listener](const engine::Object* entry) { return entry == listener; })) {
        listeners_.append(listener);
    }
    return listener != nullptr;
}

void ListenableInterface::removeListener(const engine::Object* listener) {
    // Keeps the listener alive until removeIf has returned, as the list may hold the last
    // reference to it.
    const engine::Ref<const engine::Object> held = listener;
    listeners_.removeIf([listener](const engine::Object* entry) { return entry == listener; });
}

std::string Timer::toString(float time) {
    const auto seconds = truncatedTo<int>(time);
    // 3725.9 s is cut to 3725 and gives "01:02:05". Hours do not wrap into days: 100 hours print
    // as "100:00:00".
    return stringFormat("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void Timer::setTime(float time) {
    time_ = time;
    informListeners();
}

void Timer::on() {
    engine::Scheduler::instance().scheduleUpdate(this);
}

void Timer::off() {
    if (listeners_.size() == 0) {
        return;
    }
    engine::Scheduler::instance().unscheduleAll(this);
    listeners_.clear();
}

void Timer::update(float seconds) {
    time_ += static_cast<double>(accelerateFactor_) * seconds;
    informListeners();
}

void Timer::informListeners() {
    listeners_.walk().oldestFirst([this](engine::Object* entry) {
        if (auto* listener = dynamic_cast<TimerListenerInterface*>(entry)) {
            listener->onTimeChange(getTime());
        }
    });
}
