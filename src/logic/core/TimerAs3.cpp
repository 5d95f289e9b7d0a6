/*
 * Puts a timer with start, stop and reset on top of the engine's scheduler, and signals its ticks
 * and its completion. The adapter owns such a timer and emits the same signals as its own.
 */
#include "logic/core/TimerAs3.h"

#include "engine/base/Scheduler.h"

TimerAs3* TimerAs3::createTimerAs3(float delay, uint32_t repeatCount) {
    return engine::create<TimerAs3>(delay, repeatCount);
}

TimerAs3::~TimerAs3() {
    reset();
}

void TimerAs3::start() {
    if (!std::exchange(running_, true)) {
        engine::Scheduler::instance().schedule(this, &TimerAs3::tick, delay_, repeatCount_);
    }
}

// Keeps currentCount_: a timer stopped after 2 of 3 ticks completes on the first tick after the
// next start.
void TimerAs3::stop() {
    if (std::exchange(running_, false)) {
        engine::Scheduler::instance().unscheduleAll(this);
    }
}

void TimerAs3::reset() {
    stop();
    currentCount_ = 0;
}

void TimerAs3::tick() {
    if (!running_) {
        return;
    }
    tickSignal.emit();
    if (++currentCount_ == repeatCount_) {
        // A handler that calls start() here has no effect, because running_ is still true and
        // reset() follows.
        completeSignal.emit();
        reset();
    }
}

TimerAs3Adapter::TimerAs3Adapter(float delay, uint32_t repeatCount)
    : timer_(engine::makeRef<TimerAs3>(delay, repeatCount)) {
    connectSignals();
}

TimerAs3Adapter::~TimerAs3Adapter() {
    // The connected lambdas capture this adapter, so they must be gone before it is.
    disconnectSignals();
    timer_->stop();
}

void TimerAs3Adapter::connectSignals() {
    timer_->tickSignal.connect(this, [this] { tickSignal.emit(); });
    timer_->completeSignal.connect(this, [this] { completeSignal.emit(); });
}

void TimerAs3Adapter::disconnectSignals() {
    timer_->tickSignal.disconnectAll(this);
    timer_->completeSignal.disconnectAll(this);
}
