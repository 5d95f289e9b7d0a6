#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

/// Where a rectangle of `size` stands in a picture of `whole` size when `offset` goes from the picture's centre to the
/// rectangle's: from the picture's lower left corner, y up.
constexpr Rect placeInPicture(Size size, Size whole, Point offset) {
    return {Point{whole.width - size.width, whole.height - size.height} / 2 + offset, size};
}

/// A rectangle of a texture, in pixels from its upper left corner. A frame without a texture draws nothing.
///
/// An atlas may keep only the part of a picture that is not transparent: the frame is then trimmed, and remembers the
/// size of the whole picture and where its rectangle stood in it. Whoever draws it draws it where the whole picture
/// would have stood, and lays out, hit-tests and flips by the whole picture's size.
class SpriteFrame : public Object {
public:
    SpriteFrame() = default;
    /// The whole texture.
    explicit SpriteFrame(Texture* texture) : SpriteFrame(texture, {{}, texture ? texture->size() : Size{}}) {}
    SpriteFrame(Texture* texture, Rect rect) : SpriteFrame(texture, rect, rect.size, {}) {}
    /// `offset` goes from the centre of the whole picture to the centre of `rect`, with y up.
    SpriteFrame(Texture* texture, Rect rect, Size originalSize, Point offset)
        : texture_(texture), rect_(rect), originalSize_(originalSize), offset_(offset) {}

    Texture* texture() const { return texture_.get(); }
    /// The pixels of the texture that are drawn.
    Rect rect() const { return rect_; }
    /// The size of the whole picture, which is what a sprite of this frame measures.
    Size originalSize() const { return originalSize_; }
    Point offset() const { return offset_; }
    bool isTrimmed() const { return originalSize_ != rect_.size || offset_ != Point{}; }

    /// Where the rectangle stands in the whole picture, from its lower left corner, y up.
    Rect placement() const { return placeInPicture(rect_.size, originalSize_, offset_); }
    /// The part of `area`, which stands for the whole picture stretched over it, that the rectangle covers.
    Rect placedIn(const Rect& area) const;
    /// The rectangle in texture coordinates, from 0 to 1.
    Rect uv() const;
    /// Its texture's outline of the rectangle (`Texture::outlineIn`), kept for all the sprites that show the frame, as
    /// the pictures of an animation take their turns in many. Needs a texture.
    const Texture::KeptOutline& outline() const { return texture_->keepOutline(outline_, rect_); }

    /// The cached frame of that name, or null.
    static SpriteFrame* find(const std::string& name);
    /// Caches the frames of an atlas. Its texture is `textureFile`, or else the one that the list's metadata names,
    /// beside the list. A missing list is quiet; a broken list or texture is logged. Names already cached keep their
    /// frames.
    static bool loadAtlas(const std::string& listFile, const std::string& textureFile = {});
    /// Drops the cached frames that nothing else holds.
    static void dropUnused();

private:
    Ref<Texture> texture_;
    Rect rect_{};
    Size originalSize_{};
    Point offset_{};
    mutable Texture::KeptOutline outline_;
};

}  // namespace engine
