/*
 * Turns the bytes of a PNG or JPEG into tightly packed rows of four-byte RGBA pixels, reads single
 * pixels back and writes them out as a PNG. Decoding tries PNG first, which fills the image's own
 * buffer; other input goes through an SDL surface, whose rows are then copied. Either path logs
 * the failure under the given name and returns nothing.
 */
#include "engine/render/Image.h"

#include <cstring>
#include <limits>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/render/PngRows.h"

namespace engine {

namespace {

constexpr int kChannels = 4;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The caller keeps `at + count` within the bytes, and `count` to at most 4; the bytes 0x01 0x2C
// give 300.
uint32_t bigEndian(std::string_view bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

/// Width times height, as a JPEG's header says; 0 when it cannot be read.
int64_t pixelsOfJpeg(std::string_view bytes) {
    // A JPEG is a run of marked segments; a start-of-frame one holds the height and the width.
    for (size_t at = 2; at + 9 <= bytes.size() && static_cast<uint8_t>(bytes[at]) == 0xFF;) {
        const auto marker = static_cast<uint8_t>(bytes[at + 1]);
        // C4, C8 and CC lie in the same range but carry no frame size.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            return int64_t{bigEndian(bytes, at + 5, 2)} * int64_t{bigEndian(bytes, at + 7, 2)};
        }
        // A fill byte 0xFF is stepped over alone and a marker without a length by two. Other
        // segments' length counts its own two bytes but not the marker: at 2, a length of 16 leads
        // to 20.
        const bool standalone = marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
        at += standalone ? (marker == 0xFF ? 1 : 2) : 2 + bigEndian(bytes, at + 2, 2);
    }
    return 0;
}

Surface decodeJpeg(std::string_view bytes) {
    Surface decoded(nullptr, SDL_FreeSurface);
    // Set beforehand, so that the caller has a reason to log when the input is empty or no JPEG.
    SDL_SetError("neither a PNG nor a JPEG");
    if (bytes.empty() || bytes.size() > std::numeric_limits<int>::max()) {
        return decoded;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (IMG_isJPG(source)) {
        // The size is checked from the header, before the decoder makes room for the pixels.
        if (const int64_t pixels = pixelsOfJpeg(bytes); pixels == 0 || pixels > Image::kMaxPixels) {
            SDL_SetError("no size, or more than %lld pixels", static_cast<long long>(Image::kMaxPixels));
        } else {
            decoded.reset(IMG_LoadJPG_RW(source));
        }
    }
    SDL_RWclose(source);
    // RGBA32 means the byte order R, G, B, A on any machine, which `at` relies on. A failed
    // conversion leaves null.
    if (decoded && decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    return decoded;
}

}  // namespace

std::optional<Image> Image::decode(std::string_view bytes, std::string_view name) {
    // A PNG is decoded straight into the image's own pixels, without a second copy of them.
    if (PngRows png(bytes); PngRows::isPng(bytes)) {
        Image image{png.width(), png.height(), {}};
        if (png.ok()) {
            image.pixels.resize(size_t{kChannels} * image.width * image.height);
        }
        if (!png.read(image.pixels)) {
            log("%s: not a readable image: %s", std::string(name).c_str(), png.error().c_str());
            return std::nullopt;
        }
        return image;
    }
    const Surface surface = decodeJpeg(bytes);
    if (!surface) {
        log("%s: not a readable image: %s", std::string(name).c_str(), SDL_GetError());
        return std::nullopt;
    }
    const size_t rowBytes = static_cast<size_t>(surface->w) * kChannels;
    Image image{surface->w, surface->h, std::vector<uint8_t>(rowBytes * surface->h)};
    // Copied row by row, since the surface's pitch may exceed the bytes of a row's pixels.
    for (size_t y = 0; y < static_cast<size_t>(surface->h); ++y) {
        std::memcpy(&image.pixels[y * rowBytes], static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                    rowBytes);
    }
    return image;
}

Rgba Image::at(int x, int y) const {
    // `x` must be below `width`, as only the whole buffer's end is checked. With a width of 10,
    // (3, 2) begins at byte 92.
    const uint8_t* pixel = &pixels.at((static_cast<size_t>(y) * width + x) * kChannels);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

bool Image::savePng(const std::string& path) const {
    // The surface borrows the pixels, and freeing it leaves them to the image.
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32,
                                                             width * kChannels, SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    return surface && !pixels.empty() && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

}  // namespace engine
