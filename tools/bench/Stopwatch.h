#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <GLES2/gl2.h>

/// The times of finished frames, of which the median leaves out warming up and other load on the machine: the wall
/// clock's, and the processor time of the calling thread alone, which the driver's own threads and other work on the
/// machine touch much less.
class Stopwatch {
public:
    template <class Draw>
    void time(Draw draw) {
        const double threadStart = threadMs();
        const auto start = std::chrono::steady_clock::now();
        draw();
        glFinish();
        times_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        threadTimes_.push_back(threadMs() - threadStart);
    }

    double medianMs() { return median(times_); }
    double threadMedianMs() { return median(threadTimes_); }

private:
    static double threadMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
    }

    static double median(std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::vector<double> times_;
    std::vector<double> threadTimes_;
};
