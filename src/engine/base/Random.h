#pragma once

#include <cstdint>

namespace engine {

/// The one source of randomness, which tests seed. Not for secrets. Safe to call from any thread.
class Random {
public:
    static void seed(uint32_t value);

    /// From 0 to 2^31 - 1.
    static int next();
    /// From `low` to `high`, both included; `low` when the range is empty.
    static int integer(int low, int high);
    /// From `low` up to `high`.
    static double real(double low = 0, double high = 1);
};

}  // namespace engine
