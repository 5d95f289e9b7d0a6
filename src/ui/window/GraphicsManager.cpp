/*
 * Fetches sprites, frames and textures by name from the current `ContentManager`, which is looked
 * up on every call, and texts from `locString`. On top of that it fits a picture into an area and
 * gives one shader to a tree of layers.
 */
#include "ui/window/GraphicsManager.h"

#include <algorithm>
#include <map>

#include "engine/input/Layer.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Logger.h"
#include "logic/rules/LocString.h"

GraphicsManager* GraphicsManager::getGraphicsManagerInstance() {
    static GraphicsManager instance;
    return &instance;
}

std::shared_ptr<GraphicsManager> GraphicsManager::getGraphicsManagerSharedInstance() {
    static const auto instance = std::make_shared<GraphicsManager>();
    return instance;
}

engine::Sprite* GraphicsManager::getSprite(const std::string& name) const {
    return ContentManager::current().sprite(name);
}

engine::SpriteFrame* GraphicsManager::getSpriteFrame(const std::string& name) const {
    return ContentManager::current().spriteFrame(name);
}

engine::Texture* GraphicsManager::getTexture(const std::string& name) const {
    return ContentManager::current().texture(name);
}

std::string GraphicsManager::getLocalizedString(TextId id) const {
    return locString(id);
}

const char* GraphicsManager::getLocalizedChars(TextId id) const {
    // One map serves all instances. Its nodes don't move when other ids are added, so characters
    // handed out earlier stay where they are.
    static std::map<TextId, std::string> texts;
    std::string& kept = texts[id];
    // Assigned only when the text differs, because an assignment could free characters that
    // callers still hold.
    if (std::string text = locString(id); text != kept) {
        kept = std::move(text);
    }
    return kept.c_str();
}

void GraphicsManager::setShaderRecursive(engine::Layer* layer, engine::ShaderProgram* program) const {
    if (!layer) {
        LOG_ERROR("Try to apply shader to undefined layer");
        return;
    }
    // A sprite takes the program but its own children are not visited, and a child that is neither
    // sprite nor layer is passed over with everything below it.
    for (engine::Node* child : layer->children()) {
        if (dynamic_cast<engine::Sprite*>(child)) {
            child->setShader(program);
        } else if (auto* nested = dynamic_cast<engine::Layer*>(child)) {
            setShaderRecursive(nested, program);
        }
    }
}

float GraphicsManager::calculateScale(const engine::Size& area, const engine::Size& size) {
    // The smaller ratio wins, so neither side sticks out: a 200x100 picture in a 100x80 area gives
    // min(0.5, 0.8) = 0.5.
    return size.width > 0 && size.height > 0 ? std::min(area.width / size.width, area.height / size.height) : 1;
}

void GraphicsManager::showFitted(engine::Sprite& sprite, const std::string& name, engine::Size area) const {
    sprite.setFrame(getSpriteFrame(name));
    sprite.setScale(calculateScale(area, sprite.contentSize()));
}
