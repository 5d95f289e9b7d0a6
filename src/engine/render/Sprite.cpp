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
    // The frame may be the one shown already, which setting it again leaves as it was.
    updateUv();
    return true;
}

SpriteFrame* Sprite::frame() const {
    return create<SpriteFrame>(texture_.get(), rect_, originalSize_, offset_);
}

void Sprite::setFrame(SpriteFrame* frame) {
    // An animation sets its frame in every frame of the game, most often the one that it shows already.
    if (frame && frame->texture() == texture_ && frame->rect() == rect_ && frame->originalSize() == originalSize_ &&
        frame->offset() == offset_ && contentSize() == originalSize_) {
        return;
    }
    texture_ = frame ? frame->texture() : nullptr;
    if (frame) {
        setTextureRect(frame->rect(), frame->originalSize(), frame->offset());
    } else {
        setTextureRect({});
    }
    shown_ = frame && texture_ ? frame : nullptr;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    shown_ = nullptr;
    outline_ = {};
    updateUv();
}

void Sprite::setTextureRect(Rect rect) {
    setTextureRect(rect, rect.size, {});
}

void Sprite::setTextureRect(Rect rect, Size originalSize, Point offset) {
    rect_ = rect;
    originalSize_ = originalSize;
    offset_ = offset;
    shown_ = nullptr;
    outline_ = {};
    updateUv();
    setContentSize(originalSize);
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped == flippedX_) {
        return;
    }
    flippedX_ = flipped;
    updateUv();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == flippedY_) {
        return;
    }
    flippedY_ = flipped;
    updateUv();
}

void Sprite::updateUv() {
    // Only its own quads change: a new size notes a change of its own.
    noteQuadsChange();
    if (!texture_) {
        return;
    }
    const Size whole = texture_->size();
    uv_ = {{(flippedX_ ? rect_.maxX() : rect_.minX()) / whole.width,
            (flippedY_ ? rect_.maxY() : rect_.minY()) / whole.height},
           {(flippedX_ ? -rect_.size.width : rect_.size.width) / whole.width,
            (flippedY_ ? -rect_.size.height : rect_.size.height) / whole.height}};
}

// A trimmed rectangle stands where it stood in the whole picture, and a flip mirrors it within that picture.
Rect Sprite::drawnArea() const {
    Rect area = placeInPicture(rect_.size, originalSize_, offset_);
    if (flippedX_) {
        area.origin.x = originalSize_.width - area.maxX();
    }
    if (flippedY_) {
        area.origin.y = originalSize_.height - area.maxY();
    }
    return area;
}

bool Sprite::isDrawnAt(Point local) const {
    const Rect area = drawnArea();
    if (!texture_ || area.size.width <= 0 || area.size.height <= 0 || !area.contains(local)) {
        return false;
    }
    // The rectangle's upper texel row stands at the area's top, unless it is flipped.
    const float across = (flippedX_ ? area.maxX() - local.x : local.x - area.minX()) / area.size.width;
    const float down = (flippedY_ ? local.y - area.minY() : area.maxY() - local.y) / area.size.height;
    const Size whole = texture_->size();
    const Point texel{(rect_.minX() + across * rect_.size.width) / whole.width,
                      (rect_.minY() + down * rect_.size.height) / whole.height};
    return !texture_->isClearIn(texel, texel);
}

void Sprite::draw(Renderer& renderer) {
    if (!texture_) {
        return;
    }
    const Rect area = drawnArea();
    const Material material{texture_.get(), shader(), mask_.get(), blend_};
    // Under the default shading, a clear texel draws nothing, so the outline of what is not clear draws the same
    // pixels as the rectangle while the driver fills fewer. A stencil takes the shape of the quads, clear or not.
    if (!material.shader && !material.mask && renderer.drawsAsAsked()) {
        if (const Texture::KeptOutline& outline = this->outline();
            !outline.corners->empty() && sparesEnough(renderer, area, outline.area)) {
            drawOutline(renderer, material, *outline.corners, area);
            return;
        }
    }
    renderer.drawRect(material, area, uv_, vertexColor());
}

const Texture::KeptOutline& Sprite::outline() {
    // The pictures of an animation take their turns in many sprites, and each frame keeps its outline for all of
    // them, so that a sprite that takes its next picture need not look that picture's outline up.
    if (shown_ && outline_.stamp != texture_->outlineStamp()) {
        outline_ = shown_->outline();
    }
    return texture_->keepOutline(outline_, rect_);
}

// Each of the outline's quads costs the driver more than a few pixels that it spares.
bool Sprite::sparesEnough(const Renderer& renderer, const Rect& area, float outlineArea) const {
    constexpr float kPointsWorthSparing = 48 * 48;
    const Transform& t = renderer.transform();
    const float texels = rect_.size.width * rect_.size.height;
    const float pointsPerTexel = std::abs(t.a * t.d - t.b * t.c) * area.size.width * area.size.height / texels;
    return pointsPerTexel * (texels - outlineArea) >= kPointsWorthSparing;
}

void Sprite::drawOutline(Renderer& renderer, const Material& material, std::span<const Point> outline,
                         const Rect& area) const {
    const Size whole = texture_->size();
    const Rgba color = vertexColor();
    std::array<Vertex, 8> fan;
    const size_t corners = std::min(outline.size(), fan.size());
    for (size_t i = 0; i < corners; ++i) {
        // The rectangle's upper texel row stands at the area's top, unless it is flipped.
        const float across = (outline[i].x - rect_.minX()) / rect_.size.width;
        const float down = (outline[i].y - rect_.minY()) / rect_.size.height;
        const Point position{
            flippedX_ ? area.maxX() - across * area.size.width : area.minX() + across * area.size.width,
            flippedY_ ? area.minY() + down * area.size.height : area.maxY() - down * area.size.height};
        fan[i] = {position, color, {outline[i].x / whole.width, outline[i].y / whole.height}};
    }
    renderer.drawFan(material, std::span(fan.data(), corners));
}

}  // namespace engine
