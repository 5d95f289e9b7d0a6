/*
 * Draws a building either as an animated layer assembled from a main image and parts, or as a
 * single still sprite. The animated path builds a new AnimationLayer, fills it, scales and places
 * it in the target, and then starts it; the still path goes into nodes that the caller passes in.
 * Both look pictures up through findSprite, so a name without a sprite frame yields null and is
 * skipped.
 */
#include "screens/building/upgrade/BuildingAnimationRenderer.h"

#include "logic/content/ContentManager.h"
#include "logic/content/SpriteWithMask.h"
#include "screens/city/grid/AnimationPart.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr int kPictureZOrder = 10;

// The empty name is turned away first, so the content manager is asked about real names only.
bool exists(const std::string& picture) {
    return !picture.empty() && ContentManager::current().spriteFrameInternal(picture);
}

}  // namespace

void BuildingAnimationRenderer::renderBuildingPicture(const BuildingPictureGraphicsData& picture, engine::Node& layer,
                                                      engine::Node& center) {
    if (picture.animated) {
        renderAnimatedBuildingPicture(picture.animation);
    } else {
        renderStaticBuildingPicture(picture.icon, layer, center);
    }
}

void BuildingAnimationRenderer::renderAnimatedBuildingPicture(const BuildingPictureGraphicsData::Animation& animation) {
    clearAnimation();
    layer_ = AnimationLayer::create();
    if (engine::Sprite* image = findSprite(animation.mainPicture)) {
        layer_->setMainImage(image);
    }
    for (const auto& part : animation.parts) {
        addPart(part);
    }
    // Placing reads the layer's content size, so it has to wait until the main image and the parts
    // are in.
    place(animation);
    target_->addChild(layer_, kPictureZOrder);
    layer_->setAnimation(true);
}

void BuildingAnimationRenderer::clearAnimation() {
    // A layer that has been moved to another parent is left where it is; the caller then just
    // replaces the reference.
    if (layer_ && layer_->parent() == target_) {
        layer_->removeFromParent();
        layer_ = nullptr;
    }
}

void BuildingAnimationRenderer::renderStaticBuildingPicture(const BuildingPictureGraphicsData::Icon& icon,
                                                            engine::Node& layer, engine::Node& center) const {
    engine::Sprite* sprite = findSprite(icon.name);
    if (!sprite) {
        return;
    }
    const float width = layer.contentSize().width;
    // Shrinks but does not enlarge: in a layer 200 wide a sprite of 400 gets 0.5, while one of 100
    // gets min(1, 2) = 1. Height plays no part.
    sprite->setScale(std::min(1.f, width / sprite->contentSize().width));
    if (icon.bottomAnchored) {
        sprite->setAnchor({0.5f, 0});
        sprite->setPosition({width / 2, 0});
        layer.addChild(sprite);
    } else {
        center.addChild(sprite);
    }
}

engine::Sprite* BuildingAnimationRenderer::findSprite(const std::string& name) const {
    return exists(name) ? graphics_->getSprite(name) : nullptr;
}

void BuildingAnimationRenderer::addPart(const BuildingPictureGraphicsData::Animation::Part& description) {
    AnimationPart* part = AnimationPart::create(description.anim);
    for (const auto& [name, index] : description.frames) {
        // A missing frame is skipped, and the others keep the indices they were given.
        if (exists(name)) {
            part->addFrame(graphics_->getSpriteFrame(name), index);
        }
    }
    if (!part->hasFrames()) {
        return;
    }
    // dynamic_cast turns null into null, so a missing mask picture and a sprite without a mask
    // both leave the part unmasked.
    if (const auto* masked = dynamic_cast<SpriteWithMask*>(findSprite(description.maskPicture))) {
        part->setMask(masked->getTextureMask());
        part->setShader(masked->shader());
    }
    layer_->addPart(part, description.anim.zorder());
    part->update(0);
}

void BuildingAnimationRenderer::place(const BuildingPictureGraphicsData::Animation& animation) {
    const engine::Size room = target_->contentSize();
    const float fittingScale = GraphicsManager::calculateScale(room, layer_->contentSize());
    layer_->setPosition({room.width / 2, 0});
    // Without a footprint the ratio below would divide by zero, so the layer is merely fitted to
    // the room.
    if (animation.footprintWidth == 0) {
        layer_->setScale(fittingScale);
        return;
    }
    const engine::Size tile = GraphicUtils::LayoutHelper::sharedInstance()->getFullTileSize();
    // Compares the room's width with the footprint's. For a room 300 wide and 2 by 2 tiles of 100
    // by 50, the ratio is 1.5 and the lift 0.5 * 2 * 50 / 2 = 25. A ratio of 1 or less gives no
    // lift.
    const double ratio = room.width / (animation.footprintWidth * tile.width);
    const double lift = std::max(ratio - 1, 0.0) * animation.footprintHeight * tile.height / 2;

    // The footprint's width says little of a long wall or a tall tower, which must still stay inside the target.
    const float scale = std::min({static_cast<float>(ratio), 1.f, fittingScale});
    layer_->setScale(scale);
    // The lift is capped at half the free height. With a lift of 25, a room 200 high and a layer
    // that is 180 high after scaling, y becomes min(25, 10) = 10.
    layer_->setPositionY(std::min(static_cast<float>(lift), (room.height - scale * layer_->contentSize().height) / 2));
}
