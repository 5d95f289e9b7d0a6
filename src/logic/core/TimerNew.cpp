/*
 * Adds up the lengths of the TimeLoop's ticks, turns them into whole intervals, and completes when
 * the allowed number of intervals is used up.
 */
#include "logic/core/TimerNew.h"

#include <algorithm>

std::shared_ptr<TimerNew> TimerNew::establishObservation() {
    auto self = shared_from_this();
    TimeLoop::getInstance()->addObserver(self);
    return self;
}

void TimerNew::tickHandle() {
    if (finished_) {
        return;
    }

    accumulatedMs_ += TimeLoop::getInstance()->getLastTickLeftTime();
    const auto wholeMs = static_cast<int64_t>(accumulatedMs_);
    const int64_t intervals = wholeMs / intervalMs_;
    lastTickCount_ = static_cast<int>(std::min<int64_t>(intervals, remainingTicks_));
    if (intervals == 0) {
        return;
    }

    // With an interval of 1000, an accumulated 2350.7 ms counts as 2 intervals and carries over
    // 350 ms; the fraction is dropped.
    accumulatedMs_ = static_cast<double>(wholeMs % intervalMs_);
    remainingTicks_ -= lastTickCount_;
    if (lastTickCount_ > 0) {
        tickSignal.emit();
    }
    if (remainingTicks_ == 0) {
        finished_ = true;
        completeSignal.emit();
    }
}
