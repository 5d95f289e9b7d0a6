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

void NineSlice::draw(Renderer& renderer) {
    Texture* texture = frame_ ? frame_->texture() : nullptr;
    if (!texture || !renderer.isDrawing()) {
        return;
    }
    // The slices are cut from the whole picture; a trimmed frame's pixels cover part of it, and what lies beyond
    // them was transparent.
    const Rect source = frame_->rect();
    const Size whole = texture->size();
    // Under the default shading, a picture with no texel that is not clear draws nothing, as a transparent button's
    // does; a stencil takes the shape of the quads, clear or not.
    if (!shader() && renderer.drawsAsAsked() &&
        texture->isClearIn({source.minX() / whole.width, source.minY() / whole.height},
                           {source.maxX() / whole.width, source.maxY() / whole.height})) {
        return;
    }
    const Rect placement = frame_->placement();
    const Size picture = frame_->originalSize();
    const Size third{picture.width / 3, picture.height / 3};
    const Insets insets = insets_ == Insets{} ? Insets{third.width, third.height, third.width, third.height} : insets_;
    const Cuts xs = cut(contentSize().width, insets.left, insets.right);
    const Cuts ys = cut(contentSize().height, insets.bottom, insets.top);
    const Cuts us = cut(picture.width, insets.left, insets.right);
    const Cuts vs = cut(picture.height, insets.bottom, insets.top);

    const Rgba color = vertexColor();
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
            renderer.drawQuad({texture, shader()},
                              {vertex(false, false), vertex(true, false), vertex(false, true), vertex(true, true)});
        }
    }
}

}  // namespace engine
