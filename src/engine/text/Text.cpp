#include "engine/text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Tintable.h"
#include "engine/text/FontTable.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {
namespace {

constexpr float kLargestPixelSize = 200;
constexpr float kCoarseSizeRatio = 1.25f;
constexpr float kShadowOpacity = 0.55f;
constexpr float kOutlineOpacity = 0.8f;
// Rim and shadow fade out between these brightnesses of the text: round dark letters, and the browns and greens that
// stand on parchment, they would only be a blot.
constexpr float kDarkText = 0.4f;
constexpr float kLightText = 0.55f;

float rimStrength(Color text) {
    const float brightness = (0.36f * text.r + 0.53f * text.g + 0.11f * text.b) / 255;
    return std::clamp((brightness - kDarkText) / (kLightText - kDarkText), 0.f, 1.f);
}

/// `std::round` without a call, for each letter's row: below 2^23 a float's whole part and fraction are exact.
float roundHalfAway(float value) {
    if (!(std::abs(value) < 0x1p23f)) {
        return std::round(value);
    }
    const auto whole = static_cast<float>(static_cast<int32_t>(value));
    const float rest = value - whole;
    // As `std::round`, the sign of what rounds to 0 stays.
    return std::copysign(rest >= 0.5f ? whole + 1 : rest <= -0.5f ? whole - 1 : whole, value);
}

/// Draws the letters of a layout from glyphs that were rasterised for the scale at which they appear.
class Painter {
public:
    /// For the label as the renderer places it now. A scale that is still changing gets one of a few sizes, so that a
    /// zoom does not flood the atlas.
    Painter(const TextLayout& layout, const Transform& world, float scale, bool scaleIsSteady) : layout_(layout) {
        const float wanted = layout.fontSize * scale;
        const bool upright = world.b == 0 && world.c == 0 && world.a > 0 && std::abs(world.a - world.d) < 1e-4f;
        snaps_ = scaleIsSteady && upright && wanted <= kLargestPixelSize;
        const float size =
            snaps_ ? wanted : std::pow(kCoarseSizeRatio, std::ceil(std::log(wanted) / std::log(kCoarseSizeRatio)));
        pixelSize_ = std::clamp(size, 1.f, kLargestPixelSize);
        scale_ = snaps_ ? scale : pixelSize_ / layout.fontSize;
        if (snaps_) {
            // A world whose width was rounded to whole points has pixels a little narrower or wider than high.
            const Director& director = Director::instance();
            const float across = director.viewport().size.width / director.windowSize().width;
            const float up = director.pixelsPerPoint();
            stretch_ = across / up;
            const Point origin{world.tx * across, world.ty * up};
            subpixel_ = origin - Point{std::floor(origin.x), std::floor(origin.y)};
        }
    }

    /// For a label that snaps to its pixels at `scale`, with its origin at `subpixel` within its pixel, and pixels
    /// `stretch` times as wide as high.
    Painter(const TextLayout& layout, float scale, float stretch, Point subpixel)
        : layout_(layout),
          snaps_(true),
          pixelSize_(std::clamp(layout.fontSize * scale, 1.f, kLargestPixelSize)),
          scale_(scale),
          stretch_(stretch),
          subpixel_(subpixel) {}

    bool snaps() const { return snaps_; }
    float scale() const { return scale_; }
    float stretch() const { return stretch_; }
    Point subpixel() const { return subpixel_; }

    /// From pixels to the label's points. Pixels count from the label's origin, or where the label snaps, from the
    /// corner of the pixel that it lies in.
    Rect toPoints(const Rect& pixels) const {
        const float across = scale_ * stretch_;
        return {{(pixels.minX() - subpixel_.x) / across, (pixels.minY() - subpixel_.y) / scale_},
                {pixels.size.width / across, pixels.size.height / scale_}};
    }

    /// Calls `draw(glyph, pixels)` for each letter that shows. `grow` and `drop` are in points. Where `kept` is given,
    /// it holds one entry for each letter, from which the glyphs are found and in which they are kept.
    template <class Draw>
    void paint(float grow, float drop, GlyphAtlas::Kept* kept, Draw&& draw) const {
        const float dropPixels = snaps_ ? std::round(drop * scale_) : drop * scale_;
        GlyphAtlas& atlas = GlyphAtlas::instance();
        const GlyphAtlas::Run run = GlyphAtlas::run(*layout_.font->face, pixelSize_, grow * scale_);
        for (const TextLayout::Letter& letter : layout_.letters) {
            Point pen{letter.pen.x * scale_ * stretch_, letter.pen.y * scale_};
            float shift = 0;
            if (snaps_) {
                const Point pixel = pen + subpixel_;
                shift = pixel.x - std::floor(pixel.x);
                pen = Point{std::floor(pixel.x), roundHalfAway(pixel.y)};
            }
            const Glyph glyph =
                kept ? atlas.glyph(run, letter.code, shift, *kept++) : atlas.glyph(run, letter.code, shift);
            if (glyph.texture) {
                draw(glyph, Rect{pen + glyph.area.origin - Point{0, dropPixels}, glyph.area.size});
            }
        }
    }

private:
    const TextLayout& layout_;
    bool snaps_;
    float pixelSize_;
    float scale_;  ///< glyph pixels per point
    float stretch_ = 1;
    Point subpixel_;
};

/// The shadow, the rim and the letters, in that order. Where `kept` is given, the glyphs are found and kept there.
template <class Draw>
void paintLabel(const Painter& painter, const TextLayout& layout, bool darkened, const LabelLook& look,
                std::vector<GlyphAtlas::Kept>* kept, Draw&& draw) {
    const Font& font = *layout.font;
    const float enlargement = layout.fontSize / font.size;
    const bool shadowed = darkened && font.shadow > 0;
    const bool rimmed = darkened && font.outline > 0;
    const size_t letters = layout.letters.size();
    GlyphAtlas::Kept* next = nullptr;
    if (kept) {
        kept->resize(letters * (1 + size_t{shadowed} + size_t{rimmed}));
        next = kept->data();
    }
    const auto pass = [&] { return std::exchange(next, next ? next + letters : nullptr); };
    if (shadowed) {
        painter.paint(font.outline * enlargement, font.shadow * enlargement, pass(),
                      [&](const Glyph& glyph, const Rect& pixels) {
                          draw(glyph, pixels, Rgba{0, 0, 0, look.shadow});
                      });
    }
    if (rimmed) {
        // Premultiplied, as the letters are.
        const auto share = [&](uint8_t channel) { return static_cast<uint8_t>(channel * look.rim / 255); };
        const Rgba rim{share(look.rimColor.r), share(look.rimColor.g), share(look.rimColor.b), look.rim};
        painter.paint(font.outline * enlargement, 0, pass(),
                      [&](const Glyph& glyph, const Rect& pixels) { draw(glyph, pixels, rim); });
    }
    painter.paint(0, 0, pass(), [&](const Glyph& glyph, const Rect& pixels) { draw(glyph, pixels, look.letters); });
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.size.width <= 0) {
        return b;
    }
    const Point low{std::min(a.minX(), b.minX()), std::min(a.minY(), b.minY())};
    return {low, {std::max(a.maxX(), b.maxX()) - low.x, std::max(a.maxY(), b.maxY()) - low.y}};
}

}  // namespace

void Text::setText(std::string_view text) {
    if (text != text_) {
        text_ = text;
        layOut();
    }
}

void Text::setFont(std::string_view name, float size) {
    fontName_ = name;
    setFontSize(size);
}

void Text::setFontSize(float size) {
    fontSize_ = size > 0 ? size : FontTable::instance().find(fontName_).size;
    layOut();
}

float Text::lineHeight() const {
    return layout_.font ? layout_.font->lineHeightAt(layout_.fontSize) : 0;
}

void Text::setAlignment(TextAlign alignment) {
    format_.alignment = alignment;
    layOut();
}

void Text::setWrapWidth(float width) {
    format_.wrapWidth = width;
    layOut();
}

void Text::setBreakInsideWords(bool enabled) {
    format_.breakInsideWords = enabled;
    layOut();
}

void Text::setKeepLastWordsTogether(bool enabled) {
    format_.keepLastWordsTogether = enabled;
    layOut();
}

void Text::setBox(Size box) {
    format_.box = box;
    layOut();
}

void Text::setVerticalAlignment(VerticalAlign alignment) {
    format_.verticalAlignment = alignment;
    layOut();
}

void Text::setShrinkToFit(Size limit) {
    format_.shrinkToFit = limit;
    layOut();
}

void Text::setLightRim(Color rim) {
    if (lightRim_ != rim) {
        lightRim_ = rim;
        noteDrawsAnew();
    }
}

void Text::layOut() {
    LabelPage::instance().release(place_);
    layout_ = layOutText(text_, FontTable::instance().find(fontName_), fontSize_, format_);
    textLaidOut(layout_.size);
}

bool Text::drawText(Renderer& renderer, const Tintable& tint, ShaderProgram* shader) {
    if (!renderer.isDrawing() || layout_.letters.empty()) {
        return true;
    }
    LabelPage& page = LabelPage::instance();
    const uint64_t frame = Director::instance().frameNumber();
    // Those that a frame found waiting were composed before it began, unless it was drawn otherwise.
    if (page.hasWaiting() && renderer.drawsAsAsked()) {
        composeWaiting(renderer);
    }
    const Transform& world = renderer.transform();
    const float scale =
        std::max(std::hypot(world.a, world.b), std::hypot(world.c, world.d)) * Director::instance().pixelsPerPoint();
    const bool steady = lastDrawnScale_ == 0 || lastDrawnScale_ == scale;
    lastDrawnScale_ = scale;
    if (!(scale > 0)) {
        return true;
    }

    const Painter painter(layout_, world, scale, steady);
    // Letters darker than the middle of the fade take the light rim where they have one, as strong as the dark one
    // fades.
    const float dark = rimStrength(tint.displayedColor());
    const bool light = lightRim_ && dark < 0.5f;
    const float rim = (light ? 1 - dark : dark) * tint.displayedOpacity();
    const LabelLook look{.scale = painter.scale(),
                         .stretch = painter.stretch(),
                         .subpixel = painter.subpixel(),
                         .letters = tint.vertexColor(),
                         .shadow = static_cast<uint8_t>(rim * kShadowOpacity),
                         .rim = static_cast<uint8_t>(rim * kOutlineOpacity),
                         .rimColor = light ? *lightRim_ : kBlack};
    // What is drawn with a shader of its own, or into a stencil, may not be the sum of its quads' pixels.
    const bool composable = painter.snaps() && !shader && renderer.drawsAsAsked() && look.letters.a > 0;
    const LabelPage::Place* place = composable ? page.find(place_) : nullptr;
    if (place && place->look == look && place->composed) {
        renderer.drawRect({.texture = page.texture()}, painter.toPoints(place->pixels), page.uv(*place),
                          {255, 255, 255, 255});
        // It draws from the page until it changes.
        keptGlyphs_ = {};
        return true;
    }
    if (!place || place->look != look) {
        page.release(place_);
        place = nullptr;
    }
    if (!composable || look != lastLook_) {
        lastLook_ = composable ? look : LabelLook{};
        lookSince_ = frame;
    }
    const uint64_t steadyIn = lookSince_ + LabelPage::kSteadyFrames - 1;
    const bool composes = composable && !place && frame >= steadyIn;

    Rect pixels;
    paintLabel(painter, layout_, rim > 0, look, &keptGlyphs_, [&](const Glyph& glyph, const Rect& area, Rgba color) {
        renderer.drawRect({.texture = glyph.texture, .shader = shader}, painter.toPoints(area), glyph.uv, color);
        if (composes) {
            pixels = unite(pixels, area);
        }
    });
    if (!composable) {
        page.cancelWake(place_);
        // One drawn at a new scale snaps once steady.
        return steady;
    }
    if (composes) {
        // It is drawn from the page once it is composed; one for which there was no room tries again.
        page.reserve(place_, *this, look, pixels, frame);
        return false;
    }
    if (place) {
        return false;
    }
    page.wakeIn(place_, *this, steadyIn);
    return steady;
}

void Text::composeWaiting(Renderer& renderer) {
    LabelPage& page = LabelPage::instance();
    if (!renderer.isDrawing()) {
        page.wakeDue(Director::instance().frameNumber(), [](Text& text) { text.noteDrawsAnew(); });
    }
    if (page.hasWaiting()) {
        page.composeWaiting(renderer, Director::instance().frameNumber(),
                            [&](const Text& text, const LabelPage::Place& place, Point offset) {
                                text.composeOnPage(renderer, place, offset);
                            });
    }
}

void Text::composeOnPage(Renderer& renderer, const LabelPage::Place& place, Point offset) const {
    const Painter painter(layout_, place.look.scale, place.look.stretch, place.look.subpixel);
    const bool darkened = place.look.shadow > 0 || place.look.rim > 0;
    paintLabel(painter, layout_, darkened, place.look, nullptr, [&](const Glyph& glyph, const Rect& area, Rgba color) {
        renderer.drawRect({.texture = glyph.texture}, {area.origin + offset, area.size}, glyph.uv, color);
    });
}

}  // namespace engine
