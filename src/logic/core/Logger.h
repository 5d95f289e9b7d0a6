#pragma once

#include <atomic>
#include <string>

/// The process-wide logger, usable on any thread through the LOG_ macros. Lines reach the console in debug mode only;
/// warnings and worse are also sent to error tracking.
class Logger {
public:
    enum class LogLevel { DEBUG = 1, INFO = 2, WARNING = 3, ERROR = 4, FATAL = 5 };

    static const Logger& getInstance();

    [[gnu::format(printf, 6, 7)]] void log(const char* file, const char* function, int line, LogLevel level,
                                           const char* format, ...) const;
    std::string getLogLevelString(LogLevel level) const;

    /// Set once the device has told whether this is a debug build; until then only warnings and worse are written.
    static void setDebugMode(bool debug) { debugMode_ = debug; }

private:
    void logFabric(const std::string& line, const std::string& label) const;
    void trackFabricNonFatalsIfNeeded(const std::string& message, LogLevel level) const;
    void trackGameAnalyticsErrorIfNeeded(const std::string& message, LogLevel level) const;

    static inline std::atomic<bool> debugMode_ = false;
};

/// The logger's way to the device's console.
class LogConsoleAdapter {
public:
    static void log(const std::string& line, const std::string& label);
};

#define LOG_AT(level, ...) \
    ::Logger::getInstance().log(__FILE_NAME__, __func__, __LINE__, ::Logger::LogLevel::level, __VA_ARGS__)
#define LOG_DEBUG(...) LOG_AT(DEBUG, __VA_ARGS__)
#define LOG_INFO(...) LOG_AT(INFO, __VA_ARGS__)
#define LOG_WARNING(...) LOG_AT(WARNING, __VA_ARGS__)
#define LOG_ERROR(...) LOG_AT(ERROR, __VA_ARGS__)
/// Only a level: the program goes on.
#define LOG_FATAL(...) LOG_AT(FATAL, __VA_ARGS__)

// Switches for bulky debug lines.
constexpr bool isGameServerDebugLogEnabled() {
    return true;
}
constexpr bool isFileDeliveryDebugLogEnabled() {
    return false;
}
constexpr bool isAdvertisementDebugLogEnabled() {
    return false;
}
constexpr bool isAnalyticsDebugLogEnabled() {
    return false;
}
constexpr bool isSoundDebugLogEnabled() {
    return false;
}
