#pragma once

#include <cstdint>

#include "logic/model/ProcessCenter.h"

/// The base of whatever counts down to a moment of the server's clock. Times are in milliseconds.
class LeftTimeListener : public ProcessCenter::ServerTimeListener {
public:
    /// Follows the clock from now until the finish time or `stop`.
    virtual void start();
    void stop();

    int64_t getFinishTime() const { return finishTime_; }
    /// Draws or finishes at once, but does not start.
    void setFinishTime(int64_t finishMs);
    int64_t getCurrentTime() const { return ProcessCenter::now(); }
    /// Never negative.
    int64_t getLeftTime() const;

    void onServerTime(int64_t serverTimeMs) override;

protected:
    /// Called at every step of the clock while time is left. A node also says `using Node::update`.
    virtual void update() = 0;
    /// Called in place of `update` when no time is left; the countdown then stops.
    virtual void finish() {}

private:
    int64_t finishTime_ = 0;
};
