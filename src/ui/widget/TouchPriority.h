#pragma once

#include "ui/widget/Metrics.h"

inline constexpr int kLastTouchPriority = std::numeric_limits<int>::max();

/// The touch priority that is asked `steps` sooner, as far as there is one.
constexpr int priorityBefore(int priority, int steps) {
    return priority < kFirstTouchPriority + steps ? kFirstTouchPriority : priority - steps;
}
