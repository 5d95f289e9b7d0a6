/*
 * Puts the process-wide clock, log sink, random seed and stores into a known state for one test,
 * and gives the clock and the sink back afterwards. Frames run only when a test asks for them:
 * advance counts them from a duration, runUntil repeats them until a condition holds, and both go
 * through the virtual step, so that a derived fixture's override runs too.
 */
#include "support/LogicTest.h"

#include <iostream>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/UserDefaults.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/ServiceSettings.h"

using namespace std::chrono_literals;

namespace {

const TempFolder& dataFolder() {
    static const TempFolder folder;
    return folder;
}

}  // namespace

LogicTest::LogicTest() : data_(dataFolder()) {
    data_.clear();
    engine::setLogSink([this](std::string_view line) {
        // Lines may arrive from another thread while the test reads the console.
        std::lock_guard lock(consoleMutex_);
        console_.append(line).append("\n");
    });
    engine::Clock::useManualTime(kStartTimeMs);
    engine::Random::seed(1);
    reopenStores();
    ApplicationMetrics::determineDebugMode();
    // The services are read once a launch: a test before this one may have read them or sent the game elsewhere.
    ServiceSettings::forget();
}

LogicTest::~LogicTest() {
    // Pooled objects go first, while the user defaults and this sink are still in place.
    engine::drainAutoreleasePool();
    engine::UserDefaults::close();
    engine::setLogSink({});
    engine::Clock::useRealTime();
    if (HasFailure()) {
        std::cerr << "The console:\n" << console();
    }
}

void LogicTest::reopenStores() {
    engine::UserDefaults::close();
    javaSide_.reset();
    javaSide_.emplace(desktop::JavaSideOptions{.dataDir = data_.path(), .language = "en", .debug = true});
    java().recordCalls();
}

void LogicTest::step(float seconds) {
    // Time moves first, so that posted tasks and scheduled calls see the new frame's time; the
    // pool is drained once they have run.
    engine::Clock::advance(seconds);
    engine::MainThread::drain();
    engine::Scheduler::instance().update(seconds);
    engine::drainAutoreleasePool();
}

void LogicTest::advance(double seconds) {
    // Rounded, because the float frame length makes one second 29.999998 frames, which truncation
    // would cut to 29.
    for (long frames = std::lround(seconds / kFrameSeconds); frames > 0; --frames) {
        step();
    }
}

bool LogicTest::runUntil(const std::function<bool()>& done, float secondsPerFrame) {
    // Measured in real time, since the engine's clock moves only by steps.
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        step(secondsPerFrame);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::string LogicTest::console() const {
    std::lock_guard lock(consoleMutex_);
    return console_;
}
