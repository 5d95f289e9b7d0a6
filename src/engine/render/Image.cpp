#include "engine/render/Image.h"

#include <cstring>
#include <limits>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 4;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface decodeSurface(std::string_view bytes) {
    Surface decoded(nullptr, SDL_FreeSurface);
    SDL_SetError("neither a PNG nor a JPEG");
    if (bytes.empty() || bytes.size() > std::numeric_limits<int>::max()) {
        return decoded;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (IMG_isPNG(source)) {
        decoded.reset(IMG_LoadPNG_RW(source));
    } else if (IMG_isJPG(source)) {
        decoded.reset(IMG_LoadJPG_RW(source));
    }
    SDL_RWclose(source);
    if (decoded && decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    return decoded;
}

}  // namespace

std::optional<Image> Image::decode(std::string_view bytes, std::string_view name) {
    const Surface surface = decodeSurface(bytes);
    if (!surface) {
        log("%s: not a readable image: %s", std::string(name).c_str(), SDL_GetError());
        return std::nullopt;
    }
    const size_t rowBytes = static_cast<size_t>(surface->w) * kChannels;
    Image image{surface->w, surface->h, std::vector<uint8_t>(rowBytes * surface->h)};
    for (size_t y = 0; y < static_cast<size_t>(surface->h); ++y) {
        std::memcpy(&image.pixels[y * rowBytes], static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                    rowBytes);
    }
    return image;
}

Rgba Image::at(int x, int y) const {
    const uint8_t* pixel = &pixels.at((static_cast<size_t>(y) * width + x) * kChannels);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

bool Image::savePng(const std::string& path) const {
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32,
                                                             width * kChannels, SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    return surface && !pixels.empty() && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

}  // namespace engine
