#pragma once

#include <algorithm>

#include "drive/Driver.h"
#include "engine/render/Sprite.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "screens/city/walker/AnimationMovingView.h"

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

/// Taps the roof of a building once no townsman who walks the city stands on it, as a player waits for one to pass:
/// a tap on him greets him instead, and how far the townsfolk have walked hangs on how long the server took to answer.
inline void tapRoofOf(drive::Driver& driver, const CityBuildingView& view) {
    const engine::Touch touch(roofOf(view));
    driver.waitUntil(
        [&] {
            return std::ranges::none_of(CityView::current()->getObjectLayer()->children(), [&](engine::Node* child) {
                const auto* walker = dynamic_cast<const AnimationMovingView*>(child);
                return walker && walker->isVisible() && walker->isTouchInside(touch);
            });
        },
        "the townsfolk to walk off the roof", 20);
    driver.tap(roofOf(view));
}

/// Brings the building into view and taps it, as a player opens its menu.
inline void openMenuOf(drive::Driver& driver, const CityBuildingView& view) {
    CityView::current()->getZoomedLayer()->fastLookTo(view.position());
    driver.tap(view.toWorld({0, 20}));
    driver.advance(0.4f);
}

}  // namespace building_taps
