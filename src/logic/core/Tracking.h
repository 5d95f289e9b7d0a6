#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logic/core/Port.h"

/// One analytics event of the lower layers, as its fields stand.
struct TrackedEvent {
    std::string st1;
    std::string st2;
    std::string st3;
    std::string name;
    std::optional<int32_t> value;
    std::vector<std::pair<std::string, std::string>> data;
};

/// What the lower layers report to error tracking and analytics. Analytics serves it.
class Tracking : public Port<Tracking> {
public:
    /// A line of the log, kept with the next crash report.
    virtual void logLine(const std::string& /*line*/) {}
    /// A warning or worse, as a non-fatal of the crash reporter.
    virtual void nonFatal(const std::string& /*message*/, const char* /*severity*/) {}
    /// A warning or worse, as an error event of analytics; `level` counts as `Logger::LogLevel` does.
    virtual void error(int /*level*/, const std::string& /*message*/) {}
    virtual void event(const TrackedEvent& /*event*/) {}
    /// A named event of the game's own analytics, its name given as a path.
    virtual void pathEvent(const std::vector<std::string>& /*path*/) {}

    // The timing of a synchronous download.
    virtual void downloadStarted(const std::string& /*url*/) {}
    virtual void downloadSucceeded() {}
    /// `code` is the transfer's `CURLcode`.
    virtual void downloadFailed(int /*code*/) {}
};
