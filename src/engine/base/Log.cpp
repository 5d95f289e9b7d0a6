/*
 * Formats each line before taking the lock, then passes it to the installed sink or, without one,
 * to standard error.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct Console {
    std::mutex mutex;
    std::function<void(std::string_view)> sink;
};

// Never destroyed: destructors of statics may log.
Console& console() {
    static auto* instance = new Console;
    return *instance;
}

}  // namespace

void log(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string line(std::max(0, std::vsnprintf(nullptr, 0, format, arguments)), '\0');
    va_end(arguments);
    // The measuring pass consumed the list, so it must be started afresh.
    va_start(arguments, format);
    std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    va_end(arguments);

    const std::lock_guard lock(console().mutex);
    if (console().sink) {
        // Runs under the mutex, which is not recursive: a sink that logs would lock it twice on
        // one thread.
        console().sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(std::function<void(std::string_view)> sink) {
    const std::lock_guard lock(console().mutex);
    console().sink = std::move(sink);
}

}  // namespace engine
