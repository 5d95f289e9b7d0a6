#pragma once

#include "screens/map/location/MapLocationView.h"

namespace cm {
class Location;
}

/// A player's city on the world map: the castle of its level, a shield while it is protected, and the attack button
/// while one of the player's armies is on its way there.
class MapCityView final : public MapLocationView {
public:
    static MapCityView* create(const cm::Location& location);

    /// Always true; a city without a picture is left invisible.
    bool init(const cm::Location& location);
    void showAttackButton(bool show, const engine::Invocation& callback) override;

    /// The castle's picture for a city of that level.
    static std::string pictureName(int level);
};
