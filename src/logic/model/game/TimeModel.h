#pragma once

#include <cstdint>

#include "engine/base/Signal.h"
#include "logic/core/ObservableSubject.h"

class TimeModelObserver {
public:
    virtual ~TimeModelObserver() = default;
    virtual void processServerTimeUpdating(int64_t serverTimeMs) = 0;
};

/// The server time as the window framework sees it; the `ProcessCenter` feeds it.
class TimeModel : public ObservableSubject<TimeModelObserver> {
public:
    int64_t getServerTime() const { return serverTimeMs_; }

    void updateServerTime(int64_t serverTimeMs) {
        serverTimeMs_ = serverTimeMs;
        timeChangedSignal.emit();
        notifyObservers(&TimeModelObserver::processServerTimeUpdating, serverTimeMs);
    }

    /// Emitted before the observers are called, so that they find the dependent models up to date.
    engine::Signal<> timeChangedSignal;

private:
    int64_t serverTimeMs_ = 0;
};
