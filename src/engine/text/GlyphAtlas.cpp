#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/FontFace.h"

namespace engine {
namespace {

constexpr int kPageSide = 1024;
/// The rows of a new page: most screens draw their letters from a few dozen.
constexpr int kFirstPageHeight = 64;
constexpr size_t kMaxPages = 6;
constexpr int kShelfStep = 4;
/// Grey and alpha: a glyph is white, so premultiplied, each byte of its texels is its coverage.
constexpr int kChannels = 2;
// A transparent edge round each glyph, for the filter to blend with.
constexpr int kBorder = 1;
constexpr auto kSteps = static_cast<float>(GlyphAtlas::kStepsPerPixel);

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

GlyphAtlas::Run GlyphAtlas::run(FontFace& face, float pixelSize, float grow) {
    return {&face, static_cast<uint16_t>(std::lround(pixelSize * kSteps)),
            static_cast<uint8_t>(std::lround(grow * kSteps))};
}

Glyph GlyphAtlas::glyph(const Run& run, char32_t code, float shift) {
    return find(*run.face, {run.face, code, run.size, static_cast<uint8_t>(shift * kSteps), run.grow});
}

Glyph GlyphAtlas::glyph(const Run& run, char32_t code, float shift, Kept& kept) {
    const Key key{run.face, code, run.size, static_cast<uint8_t>(shift * kSteps), run.grow};
    if (key.shift >= kept.glyphs.size()) {
        return find(*run.face, key);
    }
    const uint8_t bit = 1 << key.shift;
    Key letter = key;
    letter.shift = 0;
    if (kept.generation != generation_ || !(kept.key == letter)) {
        kept.key = letter;
        kept.known = 0;
    } else if (kept.known & bit) {
        return kept.glyphs[key.shift];
    }
    const Glyph glyph = find(*run.face, key);
    // Finding it may have moved the others that were kept, but not this one.
    if (kept.generation != generation_) {
        kept.generation = generation_;
        kept.known = 0;
    }
    kept.known |= bit;
    kept.glyphs[key.shift] = glyph;
    return glyph;
}

Glyph GlyphAtlas::find(FontFace& face, const Key& key) {
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    const Glyph glyph = store(face.rasterize(key.code, key.size / kSteps, key.shift / kSteps, key.grow / kSteps));
    glyphs_.emplace(key, glyph);
    return glyph;
}

Glyph GlyphAtlas::store(const GlyphBitmap& bitmap) {
    const int width = bitmap.width + 2 * kBorder;
    const int height = bitmap.height + 2 * kBorder;
    if (bitmap.coverage.empty() || std::max(width, height) > kPageSide) {
        return {};
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * kChannels);
    for (int y = 0; y < bitmap.height; ++y) {
        const uint8_t* from = &bitmap.coverage[static_cast<size_t>(y) * bitmap.width];
        uint8_t* to = &pixels[(static_cast<size_t>(y + kBorder) * width + kBorder) * kChannels];
        for (int x = 0; x < bitmap.width; ++x) {
            for (int channel = 0; channel < kChannels; ++channel) {
                to[x * kChannels + channel] = from[x];
            }
        }
    }

    Shelf& shelf = shelfFor(width, height);
    Page& page = pages_.back();
    // A shelf fills from the left and is never written again, and the glyph's clear edge is all that a neighbour's
    // filtering reaches into: none of what is written here has been drawn from.
    page.texture->update(shelf.used, shelf.top, width, height, pixels, Texture::Readers::None);
    if (!page.coverage.empty()) {
        for (int y = 0; y < height; ++y) {
            uint8_t* row = &page.coverage[static_cast<size_t>(shelf.top + y) * kPageSide + shelf.used];
            std::fill_n(row, width, 0);
            if (y >= kBorder && y < kBorder + bitmap.height) {
                std::copy_n(&bitmap.coverage[static_cast<size_t>(y - kBorder) * bitmap.width], bitmap.width,
                            row + kBorder);
            }
        }
    }
    const Size size{static_cast<float>(width), static_cast<float>(height)};
    const Point place{static_cast<float>(shelf.used), static_cast<float>(shelf.top)};
    const Point offset{static_cast<float>(bitmap.left - kBorder), static_cast<float>(bitmap.top + kBorder - height)};
    shelf.used += width;
    const auto rows = static_cast<float>(page.texture->height());
    return {page.texture.get(),
            {offset, size},
            {{place.x / kPageSide, place.y / rows}, {size.width / kPageSide, size.height / rows}}};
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
            startAfresh();
        }
        pages_.push_back({makeRef<Texture>(kPageSide, kFirstPageHeight, Texture::Texels::GreyAlpha),
                          std::vector<uint8_t>(static_cast<size_t>(kPageSide) * kFirstPageHeight)});
        shelves_.clear();
        top = 0;
    }
    if (top + height > pages_.back().texture->height()) {
        grow(top + height);
    }
    shelves_.push_back({top, height, 0});
    return shelves_.back();
}

void GlyphAtlas::startAfresh() {
    // What this frame has drawn from the pages keeps them until it goes out; what the frame before drew, which
    // unchanged labels would hand over again, names them no more.
    pages_.clear();
    shelves_.clear();
    glyphs_.clear();
    ++generation_;
    Renderer::instance().drawAllAnew();
}

void GlyphAtlas::grow(int rows) {
    Page& page = pages_.back();
    const Ref<Texture> old = page.texture;
    int height = old->height();
    while (height < rows) {
        height *= 2;
    }
    height = std::min(height, kPageSide);
    page.texture = makeRef<Texture>(kPageSide, height, Texture::Texels::GreyAlpha);
    std::vector<uint8_t> texels(page.coverage.size() * kChannels);
    for (size_t i = 0; i < page.coverage.size(); ++i) {
        std::fill_n(&texels[i * kChannels], kChannels, page.coverage[i]);
    }
    page.texture->update(0, 0, kPageSide, old->height(), texels);
    // The page's height doubled once or more, so each share of it halves as often, exactly: the glyphs draw the texels
    // that they drew.
    const float kept = static_cast<float>(old->height()) / static_cast<float>(height);
    ++generation_;
    for (auto& [key, glyph] : glyphs_) {
        if (glyph.texture == old.get()) {
            glyph.texture = page.texture.get();
            glyph.uv.origin.y *= kept;
            glyph.uv.size.height *= kept;
        }
    }
    // The quads that the frame before drew from the old texture, which goes now, are not to be handed over again.
    Renderer::instance().drawAllAnew();
    if (height == kPageSide) {
        page.coverage = std::vector<uint8_t>();
    } else {
        page.coverage.resize(static_cast<size_t>(kPageSide) * height);
    }
}

}  // namespace engine
