#include "logic/analytics/NetworkTracking.h"

#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace NetworkTracking {
namespace {

struct Measurement {
    std::string url;
    int64_t startMs;
};

std::optional<Measurement> running;

void finish([[maybe_unused]] const char* outcome, [[maybe_unused]] int value) {
    // TODO(analytics): sendEvent() of an UpsightEvent with st1 "technical_metrics", st2 "loading", st3 `outcome`, name
    // StringUtils::getFileName(running->url), value `value` and data "url" = running->url.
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
    if (running)
        finish("success", static_cast<int>(engine::Clock::nowMs() - running->startMs));
}

void finishTrackFailedLoading(int code) {
    if (running)
        finish("error", code);
}

}  // namespace NetworkTracking
