/*
 * Gives the program its time, either from the system's clocks or, in manual mode, from a counter
 * that moves only by `advance` and `sleep`.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {
namespace {

constexpr int64_t kNanosPerMs = 1'000'000;
constexpr double kNanosPerSecond = 1e9;

std::atomic<bool> manual{false};
std::atomic<int64_t> manualNanos{0};
std::atomic<int64_t> manualWallOffsetMs{0};

int64_t monotonicNanos() {
    return manual ? manualNanos.load()
                  : std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double Clock::now() {
    return static_cast<double>(monotonicNanos()) / kNanosPerSecond;
}

int64_t Clock::nowMs() {
    return monotonicNanos() / kNanosPerMs;
}

int64_t Clock::wallTimeMs() {
    using namespace std::chrono;
    return manual ? manualWallOffsetMs + nowMs()
                  : duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::sleep(double seconds) {
    if (manual) {
        // Does not wait: the time is simply moved on.
        advance(seconds);
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

void Clock::useManualTime(int64_t wallTimeMs) {
    // Starting on a whole millisecond makes every run read the same times.
    const int64_t startMs = nowMs() + 1;
    // At 5000.7 ms the manual time starts at 5001, so it does not step back. For a wall time of
    // 1000000 the offset is 994999, and the two add up to it again. The mode is switched last,
    // once both values are in place.
    manualNanos = startMs * kNanosPerMs;
    manualWallOffsetMs = wallTimeMs - startMs;
    manual = true;
}

void Clock::useRealTime() {
    manual = false;
}

bool Clock::isManual() {
    return manual;
}

void Clock::advance(double seconds) {
    // Rounded to whole nanoseconds. In real time this has no visible effect, and `useManualTime`
    // sets the counter anew.
    manualNanos += std::llround(seconds * kNanosPerSecond);
}

}  // namespace engine
