#pragma once

#include "screens/building/upgrade/BuildingUpgradeWindowGraphicsData.h"
#include "screens/city/grid/AnimationLayer.h"

/// Draws one building into a layer of a window, standing at its bottom centre.
class BuildingAnimationRenderer {
public:
    BuildingAnimationRenderer(engine::Layer* target, std::shared_ptr<GraphicsManager> graphics)
        : target_(target), graphics_(std::move(graphics)) {}

    /// Replaces the previous picture. Whatever picture is missing is left out.
    void renderAnimatedBuildingPicture(const BuildingPictureGraphicsData::Animation& animation);
    void clearAnimation();

    /// Stands the icon on the bottom edge of `layer` or centres it on `center`, no wider than `layer`.
    void renderStaticBuildingPicture(const BuildingPictureGraphicsData::Icon& icon, engine::Node& layer,
                                     engine::Node& center) const;
    /// One or the other, as the picture asks.
    void renderBuildingPicture(const BuildingPictureGraphicsData& picture, engine::Node& layer, engine::Node& center);

private:
    engine::Sprite* findSprite(const std::string& name) const;
    void addPart(const BuildingPictureGraphicsData::Animation::Part& description);
    void place(const BuildingPictureGraphicsData::Animation& animation);

    engine::Layer* target_;
    std::shared_ptr<GraphicsManager> graphics_;
    engine::Ref<AnimationLayer> layer_;
};
