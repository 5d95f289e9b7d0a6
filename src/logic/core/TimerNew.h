#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Signal.h"
#include "logic/core/TimeLoop.h"

/// An interval timer on the TimeLoop. It runs from `establishObservation` until its owner drops it:
///
///     timer_ = std::make_shared<TimerNew>(1000, TimerNew::kEndless)->establishObservation();
class TimerNew final : public TimeLoopObserver, public std::enable_shared_from_this<TimerNew> {
public:
    static constexpr int kEndless = INT32_MAX;

    /// The interval is at least 1 ms.
    TimerNew(int64_t intervalMs, int maxTickCount) : intervalMs_(intervalMs), remainingTicks_(maxTickCount) {}

    std::shared_ptr<TimerNew> establishObservation();
    void tickHandle() override;
    /// How many intervals the last tick completed; `tickSignal` comes once for all of them.
    int getTickCountInLastTime() const { return lastTickCount_; }

    engine::Signal<> completeSignal;
    engine::Signal<> tickSignal;

private:
    int64_t intervalMs_;
    int remainingTicks_;
    double accumulatedMs_ = 0;
    int lastTickCount_ = 0;
    bool finished_ = false;
};
