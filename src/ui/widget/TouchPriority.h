#pragma once

#include "ui/widget/Metrics.h"

/// The touch priority that is asked `steps` sooner, as far as there is one.
constexpr int priorityBefore(int priority, int steps) {
    return priority < kFirstTouchPriority + steps ? kFirstTouchPriority : priority - steps;
}
