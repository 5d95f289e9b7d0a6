#pragma once

#include <compare>
#include <cstdint>

/// The id of a localised text. Ids also arrive in messages as plain integers, hence the implicit constructor.
struct TextId {
    constexpr TextId() = default;
    constexpr TextId(int64_t id) : value(id) {}

    /// False for id 0, which stands for "no text".
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr auto operator<=>(TextId, TextId) = default;

    int64_t value = 0;
};
