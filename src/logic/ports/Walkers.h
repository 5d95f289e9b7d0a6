#pragma once

#include <cstdint>

#include "logic/ports/Port.h"

/// What the notices need of the figures that walk through the city.
// TODO(grid): implement by forwarding each operation to the client's AnimationMovingCenter, and install.
class Walkers : public Port<Walkers> {
public:
    /// The server time at which the daily clicks are renewed.
    virtual int64_t refreshat() { return 0; }
    virtual int64_t getNextClickTime() { return 0; }
    virtual void updateNotifications() {}
};
