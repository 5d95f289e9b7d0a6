#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Tintable.h"

namespace engine {

/// A node that shows a rectangle of a texture, anchored at its centre.
class Sprite : public TintedNode {
public:
    Sprite();
    explicit Sprite(SpriteFrame* frame);
    explicit Sprite(Texture* texture);
    Sprite(Texture* texture, Rect rect);

    /// A new sprite of a whole image file, or null.
    static Sprite* load(const std::string& file);

    /// Starts over with the frame: white, opaque, unflipped, anchored at its centre. False, and no change, for null.
    virtual bool reset(SpriteFrame* frame);

    /// A frame for what is shown now.
    SpriteFrame* frame() const;
    /// Shows the frame and takes its size, that of its whole picture when it is trimmed, keeping everything else.
    /// Null shows nothing.
    virtual void setFrame(SpriteFrame* frame);

    Texture* texture() const { return texture_.get(); }
    /// Keeps the texture rectangle.
    void setTexture(Texture* texture);
    /// In pixels from the texture's upper left corner; it may reach beyond the texture.
    Rect textureRect() const { return rect_; }
    /// Shows these pixels untrimmed, and also sets the content size. A content size set afterwards does not stretch the
    /// picture.
    void setTextureRect(Rect rect);

    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);

    /// A second texture for the shader, as `u_mask`.
    Texture* mask() const { return mask_.get(); }
    void setMask(Texture* mask) {
        mask_ = mask;
        noteChange();
    }

    Blend blend() const { return blend_; }
    void setBlend(Blend blend) {
        blend_ = blend;
        noteChange();
    }

    /// Whether the picture may draw something at this point of the node's own space: it lies on the rectangle, and
    /// not where the texture is known to be clear.
    bool isDrawnAt(Point local) const;

    void draw(Renderer& renderer) override;

    /// Where the rectangle stands in the node, trimmed and flipped as it is drawn.
    Rect drawnArea() const;

private:
    void setTextureRect(Rect rect, Size originalSize, Point offset);
    void updateUv();
    /// The texture's outline of the rectangle, kept while the texture keeps it.
    const Texture::KeptOutline& outline();
    /// Whether drawing the outline, of `outlineArea` texels, instead of the rectangle spares the driver enough pixels,
    /// at the renderer's scale.
    bool sparesEnough(const Renderer& renderer, const Rect& area, float outlineArea) const;
    void drawOutline(Renderer& renderer, const Material& material, std::span<const Point> outline,
                     const Rect& area) const;

    Ref<Texture> texture_;
    Ref<Texture> mask_;
    Rect rect_{};
    /// Those of a trimmed frame; otherwise the rectangle's size and none.
    Size originalSize_{};
    Point offset_{};
    Rect uv_{};
    /// The frame shown, while its texture and rectangle are the sprite's.
    Ref<SpriteFrame> shown_;
    /// Forgotten with the rectangle or the texture.
    Texture::KeptOutline outline_;
    Blend blend_ = Blend::Normal;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
