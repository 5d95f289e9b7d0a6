#pragma once

#include <cstdint>

namespace engine {

/// The one source of time. Tests and the driver switch it to manual time, which moves only when told to.
/// Safe to call from any thread.
class Clock {
public:
    /// Seconds from an arbitrary start; never goes back.
    static double now();
    /// `now` in milliseconds.
    static int64_t nowMs();
    /// Milliseconds since 1970, UTC.
    static int64_t wallTimeMs();
    /// Seconds since 1970, UTC.
    static int64_t wallTime() { return wallTimeMs() / 1000; }

    /// Blocks the calling thread. Manual time is advanced instead.
    static void sleep(double seconds);

    static void useManualTime(int64_t wallTimeMs);
    static void useRealTime();
    static bool isManual();
    /// Moves manual time forward.
    static void advance(double seconds);
};

}  // namespace engine
