/*
 * Joins a plain pixel buffer to cairo for drawing and to libpng for encoding, and finds the part
 * of it that is not transparent.
 */
#include "Image.h"

#include <algorithm>
#include <stdexcept>

#include <png.h>

namespace assets {

// The surface draws straight into `pixels`, so the canvas must not outlive the image or a
// reallocation of that vector. The cairo context keeps its own reference to the surface, which is
// why ours can be dropped here.
Canvas Image::canvas() {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    Canvas canvas(cairo_create(surface), cairo_destroy);
    cairo_surface_destroy(surface);
    return canvas;
}

std::string Image::encodePng() const {
    std::vector<uint8_t> straight(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t alpha = pixels[i] >> 24;
        // PNG stores colour that is not multiplied by alpha, so this divides it out, rounded:
        // value 64 at alpha 128 becomes 128. Fully transparent pixels stay zero, which avoids
        // dividing by zero.
        for (int channel = 0; alpha != 0 && channel < 3; ++channel) {
            const uint32_t value = pixels[i] >> (16 - 8 * channel) & 0xff;
            straight[i * 4 + channel] = std::min(255u, (value * 255 + alpha / 2) / alpha);
        }
        straight[i * 4 + 3] = alpha;
    }

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    // An upper bound for the buffer; the write replaces it with the true size, to which the string
    // is then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, straight.data(), 0, nullptr)) {
        throw std::runtime_error(png.message);
    }
    bytes.resize(size);
    return bytes;
}

PixelRect Image::opaqueBounds() const {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) >> 24 != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    // `right` is still -1 when no pixel counted.
    return right < 0 ? PixelRect{} : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace assets
