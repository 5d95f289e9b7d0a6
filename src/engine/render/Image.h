#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

/// Pixels in memory: red, green, blue and straight alpha bytes, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    /// The most pixels that a decoded picture may have. A small file can stand for a huge picture, so its size is read
    /// from its header before any of it is decoded.
    static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

    /// Decodes a PNG or a JPEG, told apart by content, of at most `kMaxPixels`. A failure is logged with `name`.
    static std::optional<Image> decode(std::string_view bytes, std::string_view name);

    Rgba at(int x, int y) const;
    bool savePng(const std::string& path) const;
};

}  // namespace engine
