/*
 * Draws the state of a picture's manager: a turning sprite while it loads, the picture once
 * loaded, neither after a failure. Each stateChangedSignal leads to updateLoadableImage(), while
 * the time loop's ticks only drive the turning. The spinner at the end shares the same turn step.
 */
#include "ui/window/image/LoadableImage.h"

#include <cmath>

#include "engine/render/Texture.h"

namespace {

constexpr float kDegreesPerTick = 16;

void turn(engine::Node& node) {
    // Wraps within one circle, so the angle does not grow without end: 352 + 16 gives 8.
    node.setRotation(std::fmod(node.rotation() + kDegreesPerTick, 360.f));
}

}  // namespace

void LoadableImage::bind(engine::Binder& layout) {
    layout.member("targetSprite", targetSprite_);
    layout.member("loadingSprite", loadingSprite_);
}

void LoadableImage::onLayoutLoaded() {
    loadingSprite_->setVisible(false);
    // The loop is given a plain pointer to this view, which the destructor takes back.
    TimeLoop::getInstance()->addObserver(this);
}

void LoadableImage::processManagerAssignment() {
    updateLoadableImage();
    manager_->stateChangedSignal.connect(this, &LoadableImage::updateLoadableImage);
}

void LoadableImage::processManagerDeassignment() {
    manager_->stateChangedSignal.disconnectAll(this);
    loadingSprite_->setVisible(false);
    targetSprite_->setVisible(false);
}

void LoadableImage::tickHandle() {
    if (loadingSprite_->isVisible()) {
        turn(*loadingSprite_);
    }
}

void LoadableImage::updateLoadableImage() {
    using State = LoadableImageManager::State;
    // An idle manager has nothing to show yet, so both sprites stay as they are.
    if (const State state = manager_->getState(); state != State::IDLE) {
        loadingSprite_->setVisible(state == State::LOADING);
        // The picture is read only in the loaded state, and one that cannot be read leaves the
        // sprite hidden.
        targetSprite_->setVisible(state == State::LOADED && loadPicture());
    }
}

bool LoadableImage::loadPicture() {
    const std::vector<char>& bytes = manager_->getImageData();
    const std::string& path = manager_->getImagePath();
    // Without bytes in memory, as for a cached picture, the file at the path is read.
    engine::Texture* texture =
        bytes.empty() ? engine::Texture::load(path) : engine::Texture::decode({bytes.data(), bytes.size()}, path);
    if (!texture) {
        return false;
    }
    targetSprite_->setTexture(texture);
    targetSprite_->setTextureRect({{}, texture->size()});
    targetSprite_->setScale(GraphicsManager::calculateScale(contentSize(), texture->size()));
    return true;
}

void LoadingSpinner::setSprite(const std::string& name) {
    sprite_->setFrame(GraphicsManager::getGraphicsManagerInstance()->getSpriteFrame(name));
}

void LoadingSpinner::tickHandle() {
    turn(*this);
}
