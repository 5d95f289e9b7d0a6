#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

/// A rectangle of a texture, in pixels from its upper left corner. A frame without a texture draws nothing.
class SpriteFrame : public Object {
public:
    SpriteFrame() = default;
    /// The whole texture.
    explicit SpriteFrame(Texture* texture) : texture_(texture), rect_{{}, texture ? texture->size() : Size{}} {}
    SpriteFrame(Texture* texture, Rect rect) : texture_(texture), rect_(rect) {}

    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }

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
};

}  // namespace engine
