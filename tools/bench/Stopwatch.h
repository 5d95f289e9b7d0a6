#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include <GLES2/gl2.h>

/// The times of finished frames, of which the median leaves out warming up and other load on the machine.
class Stopwatch {
public:
    template <class Draw>
    void time(Draw draw) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        glFinish();
        times_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    double medianMs() {
        std::sort(times_.begin(), times_.end());
        return times_[times_.size() / 2];
    }

private:
    std::vector<double> times_;
};
