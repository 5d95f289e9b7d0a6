#pragma once

#include "logic/ports/Port.h"

/// Queues the windows that open by themselves once the player is idle.
// TODO(widget): implement with the WindowManagerOld operations of the same names (last argument false), and install.
class AutoShowWindows : public Port<AutoShowWindows> {
public:
    enum Kind { RARE_DROP = 1, EPIC_DROP = 3 };

    virtual void pushAutoShowState(Kind) {}
    virtual void pushAutoShowStateDelay(Kind, int /*delayMs*/) {}
};
