/*
 * Formats a log call into one message and hands it to several outlets. Outside debug mode `DEBUG`
 * lines are dropped at once; the rest go to the log of `Tracking`, and to the console only in
 * debug mode. Levels from `WARNING` to `FATAL` are also reported there as a non-fatal and as an
 * error.
 */
#include "logic/core/Logger.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/Log.h"
#include "logic/core/StringUtils.h"
#include "logic/core/Tracking.h"

namespace {

using LogLevel = Logger::LogLevel;

// The buffer lies on the stack of the logging thread. `vsnprintf` cuts a message after 16383
// characters and ends it with a zero.
constexpr size_t kMessageBufferSize = 16384;

const char* nameOf(LogLevel level) {
    switch (level) {
    case LogLevel::DEBUG:
        return "DEBUG";
    case LogLevel::INFO:
        return "INFO";
    case LogLevel::WARNING:
        return "WARNING";
    case LogLevel::ERROR:
        return "ERROR";
    case LogLevel::FATAL:
        return "FATAL";
    }
    return nullptr;
}

// `nameOf` has a name for each level in this range, so `nonFatal` is not handed its null.
bool isTracked(LogLevel level) {
    return level >= LogLevel::WARNING && level <= LogLevel::FATAL;
}

}  // namespace

const Logger& Logger::getInstance() {
    static const Logger instance;
    return instance;
}

void Logger::log(const char* file, const char* function, int line, LogLevel level, const char* format, ...) const {
    // Read once, so that a `setDebugMode` on another thread cannot change the answer halfway
    // through the call.
    const bool debugMode = debugMode_;
    if (!debugMode && level <= LogLevel::DEBUG) {
        return;
    }

    char message[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(message, sizeof message, format, args) < 0) {
        // After a failure the buffer cannot be relied on. The line still goes out with its place
        // in the source.
        message[0] = '\0';
    }
    va_end(args);

    const std::string text = message + stringFormat(" [%s:%d %s]", file, line, function);
    const std::string label = getLogLevelString(level);
    if (debugMode) {
        LogConsoleAdapter::log(text, label);
    }
    logFabric(text, label);
    trackFabricNonFatalsIfNeeded(message, level);
    trackGameAnalyticsErrorIfNeeded(message, level);
}

std::string Logger::getLogLevelString(LogLevel level) const {
    const char* name = nameOf(level);
    // Pads to the length of "WARNING", so that the labels line up: "   INFO |".
    return name ? stringFormat("%7s |", name) : std::string();
}

void Logger::logFabric(const std::string& line, const std::string& label) const {
    Tracking::get().logLine(label + line);
}

void Logger::trackFabricNonFatalsIfNeeded(const std::string& message, LogLevel level) const {
    if (isTracked(level)) {
        Tracking::get().nonFatal(message, nameOf(level));
    }
}

void Logger::trackGameAnalyticsErrorIfNeeded(const std::string& message, LogLevel level) const {
    if (isTracked(level)) {
        Tracking::get().error(static_cast<int>(level), message);
    }
}

void LogConsoleAdapter::log(const std::string& line, const std::string& label) {
    // The text goes in as an argument, so a "%" in it is not read as a placeholder.
    engine::log("%s %s", label.c_str(), line.c_str());
}
