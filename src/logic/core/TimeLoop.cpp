/*
 * Runs one shared object at 30 ticks a second and hands each tick on to its observers.
 */
#include "logic/core/TimeLoop.h"

#include "engine/base/Scheduler.h"

TimeLoop* TimeLoop::getInstance() {
    constexpr float kTickSeconds = 1.0f / 30;
    [[clang::no_destroy]] static const auto instance = [] {
        auto loop = engine::makeRef<TimeLoop>();
        engine::Scheduler::instance().schedule(loop.get(), &TimeLoop::update, kTickSeconds);
        return loop;
    }();
    return instance;
}

void TimeLoop::update(float seconds) {
    // Stored before the observers run, since TimerNew reads it from inside its tickHandle.
    lastTickMs_ = seconds * 1000.0f;
    notifyObservers(&TimeLoopObserver::tickHandle);
}
