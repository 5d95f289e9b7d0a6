/*
 * Measures one download at a time from its start to its success or failure. The running
 * measurement is the whole state: starting fills it, finishing reports and clears it, and a finish
 * with nothing running does nothing.
 */
#include "logic/analytics/NetworkTracking.h"

#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/core/StringUtils.h"

namespace NetworkTracking {
namespace {

struct Measurement {
    std::string url;
    int64_t startMs;
};

std::optional<Measurement> running;

void finish(const char* outcome, int value) {
    std::make_shared<UpsightEvent>()
        ->setSt1("technical_metrics")
        ->setSt2("loading")
        ->setSt3(outcome)
        ->setName(StringUtils::getFileName(running->url))
        ->setValue(value)
        ->addData("url", running->url)
        ->sendEvent();
    // Cleared last, because the event above reads the address from it. Until this runs, new
    // downloads are refused.
    running.reset();
}

}  // namespace

void startTrackLoading(const std::string& url) {
    if (running) {
        engine::trace("Failed attempt to start tracking %s", url.c_str());
        return;
    }
    running = {url, engine::Clock::nowMs()};
}

void finishTrackSuccessLoading() {
    if (running) {
        // On success the event's value is the duration in milliseconds; on failure it is the error
        // code.
        finish("success", static_cast<int>(engine::Clock::nowMs() - running->startMs));
    }
}

void finishTrackFailedLoading(int code) {
    if (running) {
        finish("error", code);
    }
}

}  // namespace NetworkTracking
