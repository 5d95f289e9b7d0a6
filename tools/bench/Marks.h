#pragma once

#include <initializer_list>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

/// A counter's mark: at most `limit`, or below it.
struct Mark {
    const char* counter;
    double limit;
    bool below = false;
};

/// Labels the case with the counters that miss their marks, or with "marks met".
inline void checkMarks(benchmark::State& state, std::initializer_list<Mark> marks) {
    std::ostringstream misses;
    for (const Mark& mark : marks) {
        const double value = state.counters[mark.counter].value;
        if (mark.below ? value >= mark.limit : value > mark.limit) {
            misses << (misses.tellp() == 0 ? "misses " : ", ") << mark.counter << (mark.below ? " < " : " <= ")
                   << mark.limit;
        }
    }
    state.SetLabel(misses.tellp() == 0 ? "marks met" : misses.str());
}
