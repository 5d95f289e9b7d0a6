#include "engine/render/NineSlice.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/render/Renderer.h"

namespace engine {

namespace {

/// The four lines that cut one axis into border, middle and border.
using Cuts = std::array<float, 4>;

Cuts cut(float length, float first, float last) {
    length = std::max(length, 0.0f);
    const float shrink = first + last > length ? length / (first + last) : 1;
    return {0, first * shrink, length - last * shrink, length};
}

/// One slice along an axis: from `from` to `to` of the whole picture, drawn from `start` to `end`.
struct Span {
    float from, to, start, end;
};

/// The part of a slice that lies within `low` to `high` of the picture, where a trimmed frame has its pixels. A slice
/// of no length is a line of pixels stretched over the whole of its place.
std::optional<Span> within(Span span, float low, float high) {
    if (span.to == span.from) {
        return span.from >= low && span.from <= high ? std::optional(span) : std::nullopt;
    }
    const float from = std::max(span.from, low), to = std::min(span.to, high);
    if (from >= to) {
        return std::nullopt;
    }
    const float scale = (span.end - span.start) / (span.to - span.from);
    return Span{from, to, from == span.from ? span.start : span.start + (from - span.from) * scale,
                to == span.to ? span.end : span.start + (to - span.from) * scale};
}

}  // namespace

NineSlice::NineSlice() {
    Node::setAnchor({0.5f, 0.5f});
}

NineSlice::NineSlice(SpriteFrame* frame) : NineSlice(frame, {}) {}

NineSlice::NineSlice(SpriteFrame* frame, Insets insets) : NineSlice() {
    NineSlice::setFrame(frame);
    insets_ = insets;
}

void NineSlice::setFrame(SpriteFrame* frame) {
    frame_ = frame;
    insets_ = {};
    cut_.reset();
    // Another picture draws otherwise, though its size may be the one set already.
    noteChange();
    setPreferredSize(originalSize());
}

Size NineSlice::originalSize() const {
    return frame_ ? frame_->originalSize() : Size{};
}

void NineSlice::setPreferredSize(Size size) {
    preferredSize_ = size;
    setContentSize(size);
}

/// A node drawn at the same size, with the same picture, insets and colour, hands the renderer the same quads, and its
/// picture is clear as long as its texture's coverage stays as it was.
struct NineSlice::Cut {
    const SpriteFrame* frame = nullptr;
    Insets insets;
    Size size;
    Rgba color;
    std::array<Quad, 9> quads;
    size_t count = 0;
    /// The texture's coverage stamp when it last answered whether the picture is clear, and its answer.
    uint64_t clearStamp = 0;
    bool clear = false;
};

NineSlice::~NineSlice() = default;

void NineSlice::draw(Renderer& renderer) {
    Texture* texture = frame_ ? frame_->texture() : nullptr;
    if (!texture || !renderer.isDrawing()) {
        return;
    }
    if (!cut_) {
        cut_ = std::make_unique<Cut>();
    }
    Cut& kept = *cut_;
    // Under the default shading, a picture with no texel that is not clear draws nothing, as a transparent button's
    // does; a stencil takes the shape of the quads, clear or not.
    if (!shader() && renderer.drawsAsAsked()) {
        if (kept.clearStamp != texture->coverageStamp()) {
            // The slices are cut from the whole picture; a trimmed frame's pixels cover part of it, and what lies
            // beyond them was transparent.
            const Rect source = frame_->rect();
            const Size whole = texture->size();
            kept.clear = texture->isClearIn({source.minX() / whole.width, source.minY() / whole.height},
                                            {source.maxX() / whole.width, source.maxY() / whole.height});
            kept.clearStamp = texture->coverageStamp();
        }
        if (kept.clear) {
            return;
        }
    }
    const Rgba color = vertexColor();
    if (kept.frame != frame_.get() || kept.insets != insets_ || kept.size != contentSize() || kept.color != color) {
        cutQuads(kept, *texture, color);
    }
    for (size_t i = 0; i < kept.count; ++i) {
        renderer.drawQuad({texture, shader()}, kept.quads[i]);
    }
}

void NineSlice::cutQuads(Cut& kept, const Texture& texture, Rgba color) const {
    kept.frame = frame_.get();
    kept.insets = insets_;
    kept.size = contentSize();
    kept.color = color;
    kept.count = 0;
    const Rect source = frame_->rect();
    const Size whole = texture.size();
    const Rect placement = frame_->placement();
    const Size picture = frame_->originalSize();
    const Size third{picture.width / 3, picture.height / 3};
    const Insets insets = insets_ == Insets{} ? Insets{third.width, third.height, third.width, third.height} : insets_;
    const Cuts xs = cut(contentSize().width, insets.left, insets.right);
    const Cuts ys = cut(contentSize().height, insets.bottom, insets.top);
    const Cuts us = cut(picture.width, insets.left, insets.right);
    const Cuts vs = cut(picture.height, insets.bottom, insets.top);

    const float left = source.minX() - placement.minX();
    const float top = source.minY() + placement.maxY();
    for (int row = 0; row < 3; ++row) {
        const std::optional<Span> y =
            within({vs[row], vs[row + 1], ys[row], ys[row + 1]}, placement.minY(), placement.maxY());
        for (int column = 0; column < 3 && y; ++column) {
            const std::optional<Span> x =
                within({us[column], us[column + 1], xs[column], xs[column + 1]}, placement.minX(), placement.maxX());
            if (!x) {
                continue;
            }
            const auto vertex = [&](bool right, bool up) {
                return Vertex{
                    {right ? x->end : x->start, up ? y->end : y->start},
                    color,
                    {(left + (right ? x->to : x->from)) / whole.width, (top - (up ? y->to : y->from)) / whole.height}};
            };
            kept.quads[kept.count++] = {vertex(false, false), vertex(true, false), vertex(false, true),
                                        vertex(true, true)};
        }
    }
}

}  // namespace engine
