#pragma once

#include <cstdint>
#include <map>

/// Measures how long requests take, from being queued to the router taking their reply.
class StatCollector {
public:
    /// In microseconds.
    struct messageTimeInfo {
        int64_t startTime = 0;
        int64_t delay = 0;
    };

    /// With a delay, the reply is held back for that long and counts apart from the normal ones.
    void startCollect(int64_t requestNumber, int64_t delayMs);
    void finishCollect(int64_t requestNumber);
    /// Whether the reply may be handed out.
    bool checkDelay(int64_t requestNumber) const;
    /// All zero for a request that is not being timed.
    messageTimeInfo getMessageInfo(int64_t requestNumber) const;

    /// Milliseconds; 0 before the first reply.
    float getNormalAverageTime() const { return normal_.averageMs(); }
    float getDelaysAverageTime() const { return delayed_.averageMs(); }

private:
    struct Sum {
        float averageMs() const;

        int64_t total = 0;
        int32_t count = 0;
    };

    std::map<int64_t, messageTimeInfo> timings_;
    Sum normal_;
    Sum delayed_;
};
