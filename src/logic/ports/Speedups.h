#pragma once

#include <cstdint>
#include <string>

#include "common.pb.h"

#include "logic/ports/Port.h"

/// A running process that the player may shorten. Times are the server's, in milliseconds.
struct SpeedupModel {
    /// The building that runs the process, the army or the general.
    int64_t objectId = -1;
    cm::ObjectType objectType = cm::OT_BUILDING;
    std::string name;
    int64_t finishTime = 0;
    int64_t startTime = 0;
    int64_t currentTime = 0;
    /// Of an army.
    int64_t blockTime = 0;
    /// The price for a general, whatever time is left.
    int64_t fixedPrice = 0;
    /// A march against a player, which can be sped up only so far.
    bool isPvp = false;
};

/// Opens the speed-up window.
class Speedups : public Port<Speedups> {
public:
    virtual void showSpeedupView(const SpeedupModel&) {}
};
