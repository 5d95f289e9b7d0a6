/*
 * Times requests by number and keeps separate sums for delayed and normal ones. startCollect opens
 * a timing, checkDelay tells whether its delay has passed, and finishCollect moves the elapsed
 * time into a sum.
 */
#include "logic/net/StatCollector.h"

#include <cmath>

#include "engine/base/Clock.h"

namespace {

constexpr int64_t kMicrosecondsPerMs = 1000;

int64_t nowInMicroseconds() {
    return std::llround(engine::Clock::now() * 1e6);
}

}  // namespace

void StatCollector::startCollect(int64_t requestNumber, int64_t delayMs) {
    timings_[requestNumber] = {.startTime = nowInMicroseconds(), .delay = delayMs * kMicrosecondsPerMs};
}

void StatCollector::finishCollect(int64_t requestNumber) {
    // Extracting removes the timing, so a second finish of the same number counts nothing.
    if (const auto timing = timings_.extract(requestNumber)) {
        Sum& sum = timing.mapped().delay > 0 ? delayed_ : normal_;
        sum.total += nowInMicroseconds() - timing.mapped().startTime;
        ++sum.count;
    }
}

bool StatCollector::checkDelay(int64_t requestNumber) const {
    const messageTimeInfo timing = getMessageInfo(requestNumber);
    // An untimed request has a delay of 0 and passes at once.
    return timing.delay < 1 || nowInMicroseconds() - timing.startTime > timing.delay;
}

StatCollector::messageTimeInfo StatCollector::getMessageInfo(int64_t requestNumber) const {
    const auto timing = timings_.find(requestNumber);
    return timing == timings_.end() ? messageTimeInfo() : timing->second;
}

float StatCollector::Sum::averageMs() const {
    // A total of 3000000 over 2 replies gives 1500 ms.
    return count == 0 ? 0 : static_cast<float>(static_cast<double>(total) / count / kMicrosecondsPerMs);
}
