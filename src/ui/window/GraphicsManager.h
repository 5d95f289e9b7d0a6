#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "logic/core/TextId.h"

namespace engine {
class Layer;
class ShaderProgram;
class Sprite;
class SpriteFrame;
class Texture;
}  // namespace engine

/// How the views of the window framework get pictures and texts. It has no state, so any instance will do.
class GraphicsManager {
public:
    static GraphicsManager* getGraphicsManagerInstance();
    static std::shared_ptr<GraphicsManager> getGraphicsManagerSharedInstance();

    engine::Sprite* getSprite(const std::string& name) const;
    engine::SpriteFrame* getSpriteFrame(const std::string& name) const;
    engine::Texture* getTexture(const std::string& name) const;

    std::string getLocalizedString(TextId id) const;
    /// The characters last until the language changes.
    const char* getLocalizedChars(TextId id) const;

    /// Reaches the sprites among the children of the layer and of its nested layers.
    void setShaderRecursive(engine::Layer* layer, engine::ShaderProgram* program) const;

    /// The factor at which `size` just fits into `area`; 1 for an empty size.
    static float calculateScale(const engine::Size& area, const engine::Size& size);
    /// Shows the picture in the sprite, scaled to fit `area`.
    void showFitted(engine::Sprite& sprite, const std::string& name, engine::Size area) const;
};
