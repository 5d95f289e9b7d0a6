/*
 * Notes processor time and memory in use under a name, and later logs how far both have moved
 * since.
 */
#include "logic/core/Measuring.h"

#include <ctime>
#include <map>

#include "engine/scene/Director.h"
#include "logic/core/Logger.h"

namespace {

struct Measuring {
    static Measuring now() {
        constexpr double kMegabyte = 1024 * 1024;
        return {static_cast<double>(std::clock()) / CLOCKS_PER_SEC,
                static_cast<double>(engine::Director::instance().memoryInUse()) / kMegabyte};
    }

    double seconds;
    double megabytes;
};

std::map<std::string, Measuring> mapMeasuring;

}  // namespace

void startMeasuring(const std::string& name) {
    mapMeasuring[name] = Measuring::now();
}

void stopMeasuring(const char* file, const char* function, int line, const std::string& name) {
    // Extracting takes the entry out of the map, so a second stop under the same name finds
    // nothing and returns.
    const auto entry = mapMeasuring.extract(name);
    if (!entry) {
        return;
    }
    const Measuring& start = entry.mapped();
    const Measuring end = Measuring::now();
    // The memory figure is negative when less is in use at the end than at the start.
    Logger::getInstance().log(file, function, line, Logger::LogLevel::DEBUG, "time = %.3f sec, memory = %.3f mb: %s",
                              end.seconds - start.seconds, end.megabytes - start.megabytes, name.c_str());
}
