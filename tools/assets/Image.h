#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

namespace assets {

using Canvas = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

/// Rows of premultiplied ARGB pixels, from the top.
struct Image {
    Image(int width, int height) : width(width), height(height), pixels(static_cast<size_t>(width) * height) {}

    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    /// Draws on these pixels; its target surface also serves to paint them elsewhere.
    Canvas canvas();
    std::string encodePng() const;

    int width;
    int height;
    std::vector<uint32_t> pixels;
};

}  // namespace assets
