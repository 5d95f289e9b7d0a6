/*
 * Draws rectangles filled with one colour or with a blend of two. Both kinds keep their main
 * colour in the tint that they inherit, so a change of tint reaches the gradient's start; the
 * gradient blends at the four corners, and the quad's interior comes from those.
 */
#include "engine/input/ColorLayer.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

ColorLayer::ColorLayer(Rgba fill) : ColorLayer(fill, Director::instance().windowSize()) {}

ColorLayer::ColorLayer(Rgba fill, Size size) {
    setColor(fill.color());
    setOpacity(fill.a);
    setContentSize(size);
}

void ColorLayer::draw(Renderer& renderer) {
    // Even when transparent, for it may be a stencil.
    renderer.drawRect({.shader = shader()}, {{}, contentSize()}, {0, 0, 1, 1}, vertexColor());
}

GradientLayer::GradientLayer(Rgba start, Rgba end, Point direction)
    : ColorLayer({start.r, start.g, start.b, 255}), startOpacity_(start.a), end_(end), direction_(direction) {}

void GradientLayer::setStart(Rgba start) {
    setColor(start.color());
    startOpacity_ = start.a;
    noteChange();
}

void GradientLayer::draw(Renderer& renderer) {
    const Color start = displayedColor();
    const float span = std::abs(direction_.x) + std::abs(direction_.y);
    const auto corner = [&](float u, float v) {
        // Direction (0, -1) gives 0 at v = 1 and 1 at v = 0. For (1, -1) the span is 2, and the
        // two corners off the diagonal get 0.5. A zero direction shows the start colour
        // throughout.
        const float share = span == 0 ? 0 : 0.5f + (direction_.x * (u - 0.5f) + direction_.y * (v - 0.5f)) / span;
        const auto mix = [&](float from, float to) {
            return static_cast<uint8_t>(std::lround(std::lerp(from, to, share)));
        };
        const auto alpha = static_cast<uint8_t>(mix(startOpacity_, end_.a) * displayedOpacity() / 255);
        return Vertex{{u * contentSize().width, v * contentSize().height},
                      premultiplied({mix(start.r, end_.r), mix(start.g, end_.g), mix(start.b, end_.b), alpha}),
                      {u, v}};
    };
    renderer.drawQuad({.shader = shader()}, {corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)});
}

}  // namespace engine
