#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Signal.h"

struct TimerAs3Signals {
    engine::Signal<> tickSignal;
    engine::Signal<> completeSignal;
};

/// Ticks every `delay` seconds; after `repeatCount` ticks it completes and can be started again.
class TimerAs3 : public engine::Object, public TimerAs3Signals {
public:
    static constexpr uint32_t kRepeatForever = UINT32_MAX - 1;

    static TimerAs3* createTimerAs3(float delay, uint32_t repeatCount = kRepeatForever);

    TimerAs3(float delay, uint32_t repeatCount) : delay_(delay), repeatCount_(repeatCount) {}
    ~TimerAs3() override;

    void start();
    void stop();
    /// Stops, and forgets the ticks so far.
    void reset();

private:
    void tick();

    float delay_;
    uint32_t repeatCount_;
    uint32_t currentCount_ = 0;
    bool running_ = false;
};

/// A TimerAs3 as a plain member of any class. It stops when it is destroyed.
class TimerAs3Adapter : public TimerAs3Signals {
public:
    explicit TimerAs3Adapter(float delay, uint32_t repeatCount = TimerAs3::kRepeatForever);
    TimerAs3Adapter(const TimerAs3Adapter&) = delete;
    TimerAs3Adapter& operator=(const TimerAs3Adapter&) = delete;
    ~TimerAs3Adapter();

    void start() { timer_->start(); }
    void stop() { timer_->stop(); }
    void reset() { timer_->reset(); }

private:
    void connectSignals();
    void disconnectSignals();

    engine::Ref<TimerAs3> timer_;
};
