#pragma once

#include "engine/base/Object.h"
#include "logic/core/ObservableSubject.h"

class TimeLoopObserver {
public:
    virtual void tickHandle() = 0;

protected:
    ~TimeLoopObserver() = default;
};

/// The main thread's heartbeat: every 1/30 s it calls its observers, newest first.
class TimeLoop : public engine::Object, public ObservableSubject<TimeLoopObserver> {
public:
    /// Starts ticking on first use, and outlives everything that may unregister at exit.
    static TimeLoop* getInstance();

    void update(float seconds);
    /// The length of the last tick in milliseconds.
    double getLastTickLeftTime() const { return lastTickMs_; }

    void addPlainObserver(TimeLoopObserver* observer) { addObserver(observer); }
    void removePlainObserver(const TimeLoopObserver* observer) { removeObserver(observer); }

private:
    double lastTickMs_ = 0;
};
