/*
 * Draws a city as a single picture chosen by its level, with a shield over it while a cooldown is
 * set. The create method runs init, which asks pictureName for the file and makes the result the
 * back node; showAttackButton later reads that node to find its height. Running init again starts
 * from an empty view.
 */
#include "screens/map/location/MapCityView.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "logic/core/StringUtils.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr int64_t kCityBuildingType = 1702;
constexpr char kMissingType[] = "Default.png";
constexpr char kShield[] = "ico_defense_shield.png";
constexpr int kOverCity = 1000;

}  // namespace

MapCityView* MapCityView::create(const cm::Location& location) {
    auto* view = engine::create<MapCityView>();
    view->init(location);
    view->setType(CITY);
    return view;
}

std::string MapCityView::pictureName(int level) {
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), kCityBuildingType);
    if (!type) {
        return kMissingType;
    }
    // An empty name is handed back as it is, without a suffix.
    const std::string& name = type->altbaseresourcename();
    if (name.empty()) {
        return {};
    }
    if (type->function() == go::DECOR) {
        return name + ".png";
    }
    // Only a step for exactly this level counts. With the name "castle", an atlas index of 3 gives
    // castle_03.png; no matching step, or an index of 0 or less, gives castle_01.png.
    int atlasIndex = 1;
    for (const auto& step : type->levelsteps()) {
        if (step.level() == level) {
            atlasIndex = step.atlasindex() > 0 ? step.atlasindex() : 1;
            break;
        }
    }
    return stringFormat("%s_%02d.png", name.c_str(), atlasIndex);
}

bool MapCityView::init(const cm::Location& location) {
    removeAllChildren();
    attackButton_ = nullptr;
    setTypeId(location.citytypeid());
    engine::Sprite* picture = pictureIfAny(pictureName(location.level()));
    setBackNode(picture);
    if (!picture) {
        setVisible(false);
        return true;
    }
    // The picture stands on its bottom middle, so half its height above its position is its
    // centre, where the shield goes.
    picture->setAnchor({0.5f, 0});
    addChild(picture);
    if (location.cooldowntill() > 0) {
        if (engine::Sprite* shield = pictureIfAny(kShield)) {
            shield->setPosition({0, picture->position().y + picture->contentSize().height * 0.5f});
            addChild(shield, kOverCity);
        }
    }
    setVisible(true);
    return true;
}

void MapCityView::showAttackButton(bool show, const engine::Invocation& callback) {
    const engine::Node* back = getBackNode();
    // The button sits at two thirds of the picture's height, 100 for a picture 150 high, or at 0
    // without a picture.
    toggleAttackButton(show, callback, back ? back->contentSize().height / 1.5f : 0, kOverCity);
}
