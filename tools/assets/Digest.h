/*
 * Folds any number of values into one 64-bit number, where each step depends on the last, so the
 * order of the parts counts.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

namespace assets {

/// A fingerprint of everything that an output is made from.
class Digest {
public:
    template <typename... Parts>
    Digest& add(const Parts&... parts) {
        (mix(parts), ...);
        return *this;
    }

    uint64_t value() const { return value_; }

private:
    template <typename Part>
    void mix(const Part& part) {
        // Numbers go in as raw bytes, so their type matters as well as their value.
        if constexpr (std::is_arithmetic_v<Part>) {
            mix(std::string_view(reinterpret_cast<const char*>(&part), sizeof part));
        } else {
            value_ = (value_ ^ std::hash<std::string_view>()(part)) * 0x9e3779b97f4a7c15 + (value_ >> 29);
        }
    }

    uint64_t value_ = 0;
};

}  // namespace assets
