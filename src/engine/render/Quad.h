#pragma once

#include <array>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class ShaderProgram;
class Texture;

enum class Blend {
    Normal,    ///< Premultiplied source over the destination.
    Additive,  ///< Source added to the destination.
};

/// What quads must share to go out in one draw call.
struct Material {
    Texture* texture = nullptr;       ///< Null is plain white.
    ShaderProgram* shader = nullptr;  ///< Null is the default program.
    Texture* mask = nullptr;          ///< Bound to unit 1.
    Blend blend = Blend::Normal;

    bool operator==(const Material&) const = default;
};

struct Vertex {
    Point position;
    Rgba color;  ///< Premultiplied.
    Point uv;
};

/// Lower left, lower right, upper left, upper right.
using Quad = std::array<Vertex, 4>;

/// The product of two channels, with 255 standing for one.
constexpr uint8_t multiplyChannels(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

/// The colour with its channels multiplied by its alpha.
inline Rgba premultiplied(Rgba color) {
    return {multiplyChannels(color.r, color.a), multiplyChannels(color.g, color.a), multiplyChannels(color.b, color.a),
            color.a};
}

/// Where a pass draws.
struct RenderTarget {
    unsigned framebuffer = 0;
    Rect viewport;              ///< In pixels.
    Size size;                  ///< In points.
    bool topDown = false;       ///< Whether the first row is the top one, as textures have it.
    bool keepsContent = false;  ///< Whether the pass draws over what the target holds instead of clearing it.
    /// Whether GL turns the rows over as it places them, so that the first is the top one while y still points up.
    bool turnedOver = false;
};

/// What a pass draws through, besides the materials of its quads: its target, the part of it that shows, and the
/// scissor, stencil and shading that it sets.
struct PassState {
    RenderTarget target;
    Rect visible;
    bool scissored = false;
    int stencilDepth = 0;
    unsigned stencilValue = 0;
    bool writingStencil = false;
    ShaderProgram* shader = nullptr;
    Texture* mask = nullptr;
    bool shadingReplaced = false;
    /// Whether any quad has come.
    bool drawnAny = false;
};

}  // namespace engine
