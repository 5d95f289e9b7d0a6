#pragma once

#include "support/OnlineTest.h"

/// A client logged in to a sandbox, on the device of `FuzzDevice`. A fuzzer makes one at its first input and keeps it
/// to the end of the process, because a login costs far more than an input.
class FuzzClient {
public:
    /// Longer than a player's frame: as long as one tick of the monitor and of the queue of requests, which are what
    /// an exchange waits for, so that an input takes fewer frames.
    static constexpr float kFrameSeconds = 0.1f;

    FuzzClient();

    sandbox::Sandbox& server() { return link_.server(); }

    /// Runs one frame, as `LogicTest::step` does, and lets the sandbox catch up.
    void step(float seconds = kFrameSeconds);
    /// Runs frames until nothing has moved on the game connection for a while, or `mostFrames` have passed.
    void settle(int mostFrames);
    /// Logs in again when the last input cost the connection or restarted the game. Aborts when that fails.
    void stayOnline();

private:
    static int64_t openDevice();

    SandboxLink link_;
};
