#include "engine/render/Sprite.h"

namespace engine {

Sprite::Sprite() {
    Node::setAnchor({0.5f, 0.5f});
}

Sprite::Sprite(SpriteFrame* frame) : Sprite(frame ? frame->texture() : nullptr, frame ? frame->rect() : Rect{}) {}

Sprite::Sprite(Texture* texture) : Sprite(texture, {{}, texture ? texture->size() : Size{}}) {}

Sprite::Sprite(Texture* texture, Rect rect) : Sprite() {
    texture_ = texture;
    setTextureRect(rect);
}

Sprite* Sprite::load(const std::string& file) {
    Texture* texture = Texture::load(file);
    return texture ? create<Sprite>(texture) : nullptr;
}

bool Sprite::reset(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    flippedX_ = flippedY_ = false;
    Tintable::setColor({255, 255, 255});
    Tintable::setOpacity(255);
    setAnchor({0.5f, 0.5f});
    setFrame(frame);
    return true;
}

SpriteFrame* Sprite::frame() const {
    return create<SpriteFrame>(texture_.get(), rect_);
}

void Sprite::setFrame(SpriteFrame* frame) {
    texture_ = frame ? frame->texture() : nullptr;
    setTextureRect(frame ? frame->rect() : Rect{});
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    updateUv();
}

void Sprite::setTextureRect(Rect rect) {
    rect_ = rect;
    updateUv();
    setContentSize(rect.size);
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateUv();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateUv();
}

void Sprite::updateUv() {
    if (!texture_) {
        return;
    }
    const Size whole = texture_->size();
    uv_ = {{(flippedX_ ? rect_.maxX() : rect_.minX()) / whole.width,
            (flippedY_ ? rect_.maxY() : rect_.minY()) / whole.height},
           {(flippedX_ ? -rect_.size.width : rect_.size.width) / whole.width,
            (flippedY_ ? -rect_.size.height : rect_.size.height) / whole.height}};
}

void Sprite::draw(Renderer& renderer) {
    if (texture_) {
        renderer.drawRect({texture_.get(), shader(), mask_.get(), blend_}, {{}, rect_.size}, uv_, vertexColor());
    }
}

}  // namespace engine
