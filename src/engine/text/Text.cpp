#include "engine/text/Text.h"

#include <algorithm>
#include <cmath>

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

/// Draws the letters of a layout from glyphs that were rasterised for the scale at which they appear.
class Painter {
public:
    /// A scale that is still changing gets one of a few sizes, so that a zoom does not flood the atlas.
    Painter(Renderer& renderer, const TextLayout& layout, ShaderProgram* shader, float scale, bool scaleIsSteady)
        : renderer_(renderer), layout_(layout), shader_(shader) {
        const Transform& world = renderer.transform();
        const float wanted = layout.fontSize * scale;
        const bool upright = world.b == 0 && world.c == 0 && world.a > 0 && std::abs(world.a - world.d) < 1e-4f;
        snaps_ = scaleIsSteady && upright && wanted <= kLargestPixelSize;
        const float coarse = std::pow(kCoarseSizeRatio, std::ceil(std::log(wanted) / std::log(kCoarseSizeRatio)));
        pixelSize_ = std::clamp(snaps_ ? wanted : coarse, 1.f, kLargestPixelSize);
        scale_ = snaps_ ? scale : pixelSize_ / layout.fontSize;
        originPixel_ = Point{world.tx, world.ty} * Director::instance().pixelsPerPoint();
    }

    /// `grow` and `drop` are in points.
    void paint(Rgba premultipliedColor, float grow, float drop) const {
        const float dropPixels = snaps_ ? std::round(drop * scale_) : drop * scale_;
        for (const TextLayout::Letter& letter : layout_.letters) {
            Point pen = letter.pen * scale_;
            float shift = 0;
            if (snaps_) {
                const Point pixel = pen + originPixel_;
                shift = pixel.x - std::floor(pixel.x);
                pen = Point{std::floor(pixel.x), std::round(pixel.y)} - originPixel_;
            }
            const Glyph glyph =
                GlyphAtlas::instance().glyph(*layout_.font->face, letter.code, pixelSize_, shift, grow * scale_);
            if (glyph.texture) {
                const Point corner = pen + glyph.area.origin - Point{0, dropPixels};
                renderer_.drawRect({.texture = glyph.texture, .shader = shader_},
                                   {corner / scale_, glyph.area.size / scale_}, glyph.uv, premultipliedColor);
            }
        }
    }

private:
    Renderer& renderer_;
    const TextLayout& layout_;
    ShaderProgram* shader_;
    bool snaps_;
    float pixelSize_;
    float scale_;  ///< glyph pixels per point
    Point originPixel_;
};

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

void Text::layOut() {
    layout_ = layOutText(text_, FontTable::instance().find(fontName_), fontSize_, format_);
    textResized(layout_.size);
}

void Text::drawText(Renderer& renderer, const Tintable& tint, ShaderProgram* shader) {
    if (!renderer.isDrawing() || layout_.letters.empty()) {
        return;
    }
    const Transform& world = renderer.transform();
    const float scale =
        std::max(std::hypot(world.a, world.b), std::hypot(world.c, world.d)) * Director::instance().pixelsPerPoint();
    const bool steady = lastDrawnScale_ == 0 || lastDrawnScale_ == scale;
    lastDrawnScale_ = scale;
    if (!(scale > 0)) {
        return;
    }

    const Painter painter(renderer, layout_, shader, scale, steady);
    const Font& font = *layout_.font;
    const float enlargement = layout_.fontSize / font.size;
    const float rim = rimStrength(tint.displayedColor()) * tint.displayedOpacity();
    if (rim > 0 && font.shadow > 0) {
        painter.paint({0, 0, 0, static_cast<uint8_t>(rim * kShadowOpacity)}, font.outline * enlargement,
                      font.shadow * enlargement);
    }
    if (rim > 0 && font.outline > 0) {
        painter.paint({0, 0, 0, static_cast<uint8_t>(rim * kOutlineOpacity)}, font.outline * enlargement, 0);
    }
    painter.paint(tint.vertexColor(), 0, 0);
}

}  // namespace engine
