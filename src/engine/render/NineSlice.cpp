#include "engine/render/NineSlice.h"

#include <algorithm>
#include <array>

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
    setPreferredSize(originalSize());
}

Size NineSlice::originalSize() const {
    return frame_ ? frame_->rect().size : Size{};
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
    const Rect source = frame_->rect();
    const Size third{source.size.width / 3, source.size.height / 3};
    const Insets insets = insets_ == Insets{} ? Insets{third.width, third.height, third.width, third.height} : insets_;
    const Cuts xs = cut(contentSize().width, insets.left, insets.right);
    const Cuts ys = cut(contentSize().height, insets.bottom, insets.top);
    const Cuts us = cut(source.size.width, insets.left, insets.right);
    const Cuts vs = cut(source.size.height, insets.bottom, insets.top);

    const Rgba color = vertexColor();
    const Size whole = texture->size();
    const auto vertex = [&](int column, int row) {
        return Vertex{{xs[column], ys[row]},
                      color,
                      {(source.minX() + us[column]) / whole.width, (source.maxY() - vs[row]) / whole.height}};
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            renderer.drawQuad({texture, shader()}, {vertex(column, row), vertex(column + 1, row),
                                                    vertex(column, row + 1), vertex(column + 1, row + 1)});
        }
    }
}

}  // namespace engine
