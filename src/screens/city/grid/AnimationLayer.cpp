/*
 * Shows a building as a still image at z 0 with its moving parts on a node at z 1. The parts hang
 * under partsNode_ for drawing and are also listed in parts_, so the on/off switch can reach them;
 * both lists must change together. The animation state is remembered, so a part added while it is
 * on starts at once.
 */
#include "screens/city/grid/AnimationLayer.h"

#include "screens/city/grid/AnimationPart.h"

AnimationLayer::AnimationLayer() : partsNode_(engine::create<engine::Node>()) {
    setIgnoresAnchor(false);
    setAnchor({0.5f, 0});
    addChild(partsNode_, 1);
}

AnimationLayer::~AnimationLayer() {
    // Each part is switched off while the pointers in parts_ can still be used.
    setAnimation(false);
}

void AnimationLayer::setMainImage(engine::Sprite* sprite) {
    removeChild(mainImage_);
    mainImage_ = sprite;
    if (sprite) {
        setContentSize(sprite->contentSize());
        sprite->setColor(color());
        sprite->setAnchor({0, 0});
        sprite->setPosition({});
        addChild(sprite, 0);
    }
}

void AnimationLayer::addPart(AnimationPart* part, int z) {
    partsNode_->addChild(part, z);
    parts_.push_back(part);
    if (animating_) {
        part->turn(true);
    }
}

void AnimationLayer::clearParts() {
    // parts_ holds plain pointers, so they are dropped before the node lets go of the parts they
    // point to.
    parts_.clear();
    partsNode_->removeAllChildren();
}

void AnimationLayer::setAnimation(bool on) {
    animating_ = on;
    for (AnimationPart* part : parts_) {
        part->turn(on);
    }
}

void AnimationLayer::setColor(engine::Color color) {
    Tinted::setColor(color);
    for (engine::Sprite* sprite : sprites()) {
        sprite->setColor(color);
    }
}

void AnimationLayer::setShader(engine::ShaderProgram* program) {
    // The comparison needs the layer's former shader, so this runs before the base class stores
    // the new one.
    if (program && program != shader()) {
        for (engine::Sprite* sprite : sprites()) {
            sprite->setShader(program);
        }
    }
    Tinted::setShader(program);
}

std::vector<engine::Sprite*> AnimationLayer::sprites() const {
    std::vector<engine::Sprite*> all(parts_.begin(), parts_.end());
    if (mainImage_) {
        all.push_back(mainImage_);
    }
    return all;
}
