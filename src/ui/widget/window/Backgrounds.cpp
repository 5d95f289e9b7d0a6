/*
 * Keeps the contents of two backdrops as large as their layer: one repeats a texture, the other
 * resizes a colour layer. A size may arrive before the layout is bound, so the child is checked
 * first.
 */
#include "ui/widget/window/Backgrounds.h"

#include "logic/content/ContentManager.h"
#include "ui/layout/LayoutHelper.h"

void TextureSprite::bind(engine::Binder& layout) {
    layout.member("debugLayer", debugLayer_);
    layout.member("placeholderSprite", placeholderSprite_);
}

void TextureSprite::onLayoutLoaded() {
    debugLayer_->setVisible(false);
    if (engine::Texture* texture = ContentManager::current().texture("window_texture.png")) {
        // The rect set in updateBackground may be larger than the texture: one 300 wide shows a
        // texture 100 wide three times.
        texture->setRepeats(true);
        placeholderSprite_->reset(engine::create<engine::SpriteFrame>(texture));
    }
    updateBackground();
}

void TextureSprite::setContentSize(engine::Size size) {
    // Must come first, since updateBackground reads the new size from contentSize().
    Layer::setContentSize(size);
    updateBackground();
}

void TextureSprite::updateBackground() {
    if (placeholderSprite_) {
        placeholderSprite_->setPosition(contentSize().center());
        placeholderSprite_->setTextureRect({{}, contentSize()});
    }
}

BackgroundAlphaColorLayer* BackgroundAlphaColorLayer::load() {
    return loadLayout<BackgroundAlphaColorLayer>("BackgroundAlphaColorLayer");
}

void BackgroundAlphaColorLayer::setPosition(engine::Point position) {
    Layer::setPosition(position);
    if (colorLayer_) {
        // In the layer's own coordinates, so (100, 50) for a size of 200 by 100, wherever the
        // layer stands.
        colorLayer_->setPosition(contentSize().center());
    }
}

void BackgroundAlphaColorLayer::setContentSize(engine::Size size) {
    Layer::setContentSize(size);
    if (colorLayer_) {
        colorLayer_->setContentSize(size);
        colorLayer_->setPosition(size.center());
    }
}
