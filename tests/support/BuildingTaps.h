#pragma once

#include "drive/Driver.h"
#include "engine/render/Sprite.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"

/// Where a player taps a building: on what is seen of it, which a building in front may hide near the ground.
namespace building_taps {

inline bool drawn(const engine::Sprite& picture, engine::Point world) {
    return picture.isDrawnAt(picture.toLocal(world));
}

/// A point just under the top of the roof of a building's picture, in the world.
inline engine::Point roofOf(const CityBuildingView& view) {
    const engine::Sprite& picture = *view.getAnimationLayer()->getMainImage();
    engine::Point roof = picture.toWorld({picture.contentSize().width / 2, picture.contentSize().height});
    while (!drawn(picture, roof) && roof.y > view.toWorld({0, 0}).y) {
        roof.y -= 1;
    }
    return roof - engine::Point{0, 6};
}

/// Brings the building into view and taps it, as a player opens its menu.
inline void openMenuOf(drive::Driver& driver, const CityBuildingView& view) {
    CityView::current()->getZoomedLayer()->fastLookTo(view.position());
    driver.tap(view.toWorld({0, 20}));
    driver.advance(0.4f);
}

}  // namespace building_taps
