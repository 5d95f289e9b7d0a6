#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

/// Truncates toward zero, and saturates at the ends of `Integer`; NaN gives 0. Numbers that come with downloaded data
/// can lie outside any integer type, where a plain cast is undefined.
template <class Integer>
Integer truncatedTo(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    return value <= static_cast<double>(Limits::min()) ? Limits::min() : static_cast<Integer>(value);
}

/// `value` within the ends of `Integer`. Sums of counts that come from a server can leave the type that a count has.
template <class Integer>
Integer clampedTo(int64_t value) {
    using Limits = std::numeric_limits<Integer>;
    return static_cast<Integer>(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
}

// `a + b`, `a - b` and `a * b`, saturated at the ends of `int64_t`. Times that come from a server can lie anywhere, and
// arithmetic on them that leaves the type is undefined.

inline int64_t saturatedSum(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return sum;
}

inline int64_t saturatedDifference(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return difference;
}

inline int64_t saturatedProduct(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return product;
}

/// `a * b / c` for a `c` above 0, worked out in 128 bits, where two factors of 64 always fit, and saturated at the
/// ends of `int64_t`.
inline int64_t saturatedScale(int64_t a, int64_t b, int64_t c) {
    const __int128 value = static_cast<__int128>(a) * b / c;
    if (value > std::numeric_limits<int64_t>::max()) {
        return std::numeric_limits<int64_t>::max();
    }
    return value < std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::min()
                                                       : static_cast<int64_t>(value);
}
