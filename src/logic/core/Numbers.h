#pragma once

#include <cmath>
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
