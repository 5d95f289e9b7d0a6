/*
 * Plain 8-bit colour values, with or without an alpha channel, that compare channel by channel and
 * default to opaque white.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    /// From 0xRRGGBB.
    static constexpr Color fromHex(uint32_t rgb) {
        // Each cast keeps only the low eight bits, so 0x12FF80 gives 18, 255, 128, and anything
        // above bit 23 is dropped.
        return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
    }

    constexpr bool operator==(const Color&) const = default;
};

/// A colour with its opacity, not premultiplied.
struct Rgba {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color color() const { return {r, g, b}; }
    constexpr bool operator==(const Rgba&) const = default;
};

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kGray{166, 166, 166};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kYellow{255, 255, 0};

}  // namespace engine
