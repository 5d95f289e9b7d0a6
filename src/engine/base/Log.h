#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// Writes one line to the console. Safe to call from any thread.
[[gnu::format(printf, 1, 2)]] void log(const char* format, ...);

/// Diagnostics that are checked by the compiler but never written.
[[gnu::format(printf, 1, 2)]] inline void trace(const char*, ...) {}

/// Sends the console's lines to `sink`, which must not log; an empty one restores the standard error stream.
void setLogSink(std::function<void(std::string_view line)> sink);

}  // namespace engine

/// Logs a broken expectation and goes on.
#define ENGINE_ASSERT(condition, message) \
    ((condition) ? void() : ::engine::log("Assertion failed: %s [%s:%d]", message, __FILE_NAME__, __LINE__))
