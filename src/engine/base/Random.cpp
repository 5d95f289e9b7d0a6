/*
 * Every draw and reseed goes through one shared generator under one mutex, so the same seed and
 * order of calls repeat the same results.
 */
#include "engine/base/Random.h"

#include <limits>
#include <mutex>
#include <random>

namespace engine {
namespace {

std::mutex mutex;

std::mt19937& generator() {
    static std::mt19937 instance{std::random_device{}()};
    return instance;
}

}  // namespace

void Random::seed(uint32_t value) {
    const std::lock_guard lock(mutex);
    generator().seed(value);
}

int Random::next() {
    return integer(0, std::numeric_limits<int>::max());
}

int Random::integer(int low, int high) {
    const std::lock_guard lock(mutex);
    // A range of one value or none gives `low` without advancing the generator; the distribution
    // itself requires low <= high.
    return high <= low ? low : std::uniform_int_distribution(low, high)(generator());
}

double Random::real(double low, double high) {
    const std::lock_guard lock(mutex);
    return low + (high - low) * std::uniform_real_distribution()(generator());
}

}  // namespace engine
