#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

/// A parent for sprites of one texture. They are all drawn with its shader and mask, and so in one call.
class SpriteBatch : public Node {
public:
    explicit SpriteBatch(Texture* texture = nullptr) : texture_(texture) {}

    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* mask() const { return mask_.get(); }
    void setMask(Texture* mask) { mask_ = mask; }

protected:
    void visitContent(Renderer& renderer) override;

private:
    Ref<Texture> texture_;
    Ref<Texture> mask_;
};

}  // namespace engine
