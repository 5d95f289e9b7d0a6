#include "engine/render/Sprite.h"

namespace engine {

Sprite::Sprite() {
    Node::setAnchor({0.5f, 0.5f});
}

Sprite::Sprite(SpriteFrame* frame) : Sprite() {
    Sprite::setFrame(frame);
}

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
    return create<SpriteFrame>(texture_.get(), rect_, originalSize_, offset_);
}

void Sprite::setFrame(SpriteFrame* frame) {
    texture_ = frame ? frame->texture() : nullptr;
    if (frame) {
        setTextureRect(frame->rect(), frame->originalSize(), frame->offset());
    } else {
        setTextureRect({});
    }
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    updateUv();
}

void Sprite::setTextureRect(Rect rect) {
    setTextureRect(rect, rect.size, {});
}

void Sprite::setTextureRect(Rect rect, Size originalSize, Point offset) {
    rect_ = rect;
    originalSize_ = originalSize;
    offset_ = offset;
    updateUv();
    setContentSize(originalSize);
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
    if (!texture_) {
        return;
    }
    // A trimmed rectangle stands where it stood in the whole picture, and a flip mirrors it within that picture.
    Rect area = placeInPicture(rect_.size, originalSize_, offset_);
    if (flippedX_) {
        area.origin.x = originalSize_.width - area.maxX();
    }
    if (flippedY_) {
        area.origin.y = originalSize_.height - area.maxY();
    }
    renderer.drawRect({texture_.get(), shader(), mask_.get(), blend_}, area, uv_, vertexColor());
}

}  // namespace engine
