#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

namespace assets {

using Canvas = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

/// A rectangle of pixels, from the upper left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

/// Rows of premultiplied ARGB pixels, from the top.
struct Image {
    Image(int width, int height) : width(width), height(height), pixels(static_cast<size_t>(width) * height) {}

    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    /// Draws on these pixels; its target surface also serves to paint them elsewhere.
    Canvas canvas();
    std::string encodePng() const;
    /// The smallest rectangle that holds every pixel that is not transparent; empty when there is none.
    PixelRect opaqueBounds() const;

    int width;
    int height;
    std::vector<uint32_t> pixels;
};

}  // namespace assets
