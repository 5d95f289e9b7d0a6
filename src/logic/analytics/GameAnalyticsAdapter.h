#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Passes error reports and named events to the analytics adapter of the Java side. Any thread may use it.
class GameAnalyticsAdapter {
public:
    /// The numbers of the logger's levels.
    enum class ErrorSeverity : int32_t { Warning = 3, Error = 4, Fatal = 5 };

    static const GameAnalyticsAdapter& getGameAnalyticsInstance();

    void trackError(ErrorSeverity severity, const std::string& text) const;
    void trackEvent(const std::vector<std::string>& path) const;
    /// Only the whole part of the value is sent.
    void trackEvent(const std::vector<std::string>& path, double value) const;
};

/// Reports the event that the path names, such as {"preloader", "steps", "load_config"}.
void trackEvent(const std::vector<std::string>& path);
void trackEvent(const std::vector<std::string>& path, double value);
