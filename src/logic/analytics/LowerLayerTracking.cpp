/*
 * Implements the tracking interface of the lower layers by handing each report to the matching
 * analytics module. Log lines and non-fatal errors go to the crash reporter, errors and path
 * events to the game analytics adapter, and downloads to the network timing.
 */
#include "logic/analytics/Fabric.h"
#include "logic/analytics/GameAnalyticsAdapter.h"
#include "logic/analytics/NetworkTracking.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/core/Tracking.h"

namespace {

/// Hands what core, platform and content report to the crash reporter and to analytics.
class AnalyticsTracking final : public Tracking {
public:
    void logLine(const std::string& line) override { fabric::log(line); }

    void nonFatal(const std::string& message, const char* severity) override {
        fabric::nonFatals(message, {{"SEVERITY", severity}});
    }

    void error(int level, const std::string& message) override {
        // The cast does no conversion, so `level` has to use the numbers of `ErrorSeverity`: 3, 4
        // or 5.
        GameAnalyticsAdapter::getGameAnalyticsInstance().trackError(
            static_cast<GameAnalyticsAdapter::ErrorSeverity>(level), message);
    }

    void event(const TrackedEvent& fields) override {
        auto event = std::make_shared<UpsightEvent>();
        event->setSt1(fields.st1)->setSt2(fields.st2)->setSt3(fields.st3)->setName(fields.name);
        // The value is optional; without one the setter is not called and the event keeps its
        // default.
        if (fields.value) {
            event->setValue(*fields.value);
        }
        for (const auto& [key, text] : fields.data) {
            event->addData(key, text);
        }
        event->sendEvent();
    }

    void pathEvent(const std::vector<std::string>& path) override { trackEvent(path); }

    void downloadStarted(const std::string& url) override { NetworkTracking::startTrackLoading(url); }
    void downloadSucceeded() override { NetworkTracking::finishTrackSuccessLoading(); }
    void downloadFailed(int code) override { NetworkTracking::finishTrackFailedLoading(code); }
};

// A namespace-scope object, so it exists from static initialisation until the program ends.
const PortServer<AnalyticsTracking> served;

}  // namespace
