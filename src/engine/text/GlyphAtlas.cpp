#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/text/FontFace.h"

namespace engine {
namespace {

constexpr int kPageSide = 1024;
constexpr size_t kMaxPages = 6;
constexpr int kShelfStep = 4;
// A transparent edge round each glyph, for the filter to blend with.
constexpr int kBorder = 1;
constexpr float kStepsPerPixel = 4;

}  // namespace

GlyphAtlas& GlyphAtlas::instance() {
    // Never destroyed: its textures must not outlive the renderer's statics.
    static auto* atlas = new GlyphAtlas;
    return *atlas;
}

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    const uint64_t packed = uint64_t{key.code} << 32 | uint64_t{key.size} << 16 | key.shift << 8 | key.grow;
    return std::hash<const void*>()(key.face) ^ std::hash<uint64_t>()(packed);
}

Glyph GlyphAtlas::glyph(FontFace& face, char32_t code, float pixelSize, float shift, float grow) {
    const Key key{&face, code, static_cast<uint16_t>(std::lround(pixelSize * kStepsPerPixel)),
                  static_cast<uint8_t>(shift * kStepsPerPixel),
                  static_cast<uint8_t>(std::lround(grow * kStepsPerPixel))};
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    const Glyph glyph =
        store(face.rasterize(code, key.size / kStepsPerPixel, key.shift / kStepsPerPixel, key.grow / kStepsPerPixel));
    glyphs_.emplace(key, glyph);
    return glyph;
}

Glyph GlyphAtlas::store(const GlyphBitmap& bitmap) {
    const int width = bitmap.width + 2 * kBorder;
    const int height = bitmap.height + 2 * kBorder;
    if (bitmap.coverage.empty() || std::max(width, height) > kPageSide) {
        return {};
    }
    // White, in grey and alpha: premultiplied, each byte is the coverage.
    constexpr int kChannels = 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * kChannels);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            std::fill_n(&pixels[((y + kBorder) * width + x + kBorder) * kChannels], kChannels,
                        bitmap.coverage[y * bitmap.width + x]);
        }
    }

    Shelf& shelf = shelfFor(width, height);
    pages_.back()->update(shelf.used, shelf.top, width, height, pixels);
    const Size size{static_cast<float>(width), static_cast<float>(height)};
    const Point place{static_cast<float>(shelf.used), static_cast<float>(shelf.top)};
    const Point offset{static_cast<float>(bitmap.left - kBorder), static_cast<float>(bitmap.top + kBorder - height)};
    shelf.used += width;
    return {pages_.back(), {offset, size}, {place / kPageSide, size / kPageSide}};
}

GlyphAtlas::Shelf& GlyphAtlas::shelfFor(int width, int height) {
    height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : shelves_) {
        if (shelf.height == height && shelf.used + width <= kPageSide) {
            return shelf;
        }
    }
    int top = shelves_.empty() ? kPageSide : shelves_.back().top + shelves_.back().height;
    if (top + height > kPageSide) {
        if (pages_.size() == kMaxPages) {
            pages_.clear();
            glyphs_.clear();
        }
        pages_.push_back(makeRef<Texture>(kPageSide, kPageSide, Texture::Texels::GreyAlpha));
        shelves_.clear();
        top = 0;
    }
    shelves_.push_back({top, height, 0});
    return shelves_.back();
}

}  // namespace engine
