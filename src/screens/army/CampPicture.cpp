/*
 * Builds a camp's picture in one of two ways, chosen by whether its type has a resource name. A
 * named type uses that one sprite and does not fall back to the parts; an unnamed one is put
 * together from its drawing data, with the front as a child of the ground so that both move as
 * one.
 */
#include "screens/army/CampPicture.h"

#include <string>

#include "static.pb.h"

#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/Metrics.h"

namespace {

/// The pictures of a camp's parts; a unit of its drawing data is a quarter of a picture's point.
constexpr const char* kCampPartPrefix = "map_camp_background_";
constexpr float kCampDrawUnit = 0.25f;

engine::Sprite* drawnCampPicture(const go::TowerType& camp) {
    const go::CampDrawData* draw = StaticData::find(StaticData::current().getCampDrawMap(), camp.campdrawdataid());
    if (!draw || draw->levels().empty()) {
        return nullptr;
    }
    // The first level is the fallback: with levels 1, 3 and 5, a minelevel() of 3 takes the second
    // record and one of 4 takes the first.
    const go::CampDrawLevel* record = &draw->levels(0);
    for (const go::CampDrawLevel& level : draw->levels()) {
        if (level.level() == camp.minelevel()) {
            record = &level;
            break;
        }
    }
    ContentManager& content = ContentManager::current();
    const std::string ground = kCampPartPrefix + record->background().name() + ".png";
    if (!record->has_background() || !content.isSpriteExist(ground)) {
        return nullptr;
    }
    engine::Sprite* picture = content.sprite(ground);
    const std::string front = kCampPartPrefix + record->foreground().name() + ".png";
    if (record->has_foreground() && content.isSpriteExist(front)) {
        engine::Sprite* part = content.sprite(front);
        const float unit = scaled(kCampDrawUnit);
        part->setAnchor({0, 1});
        part->setIgnoresAnchor(false);
        // The front's top left corner is placed from the ground's. If a unit scales to 0.25,
        // offsets of 80 and -40 put it 20 to the right and 10 below.
        part->setPosition(
            {(record->foreground().x1() - record->background().x1()) * unit,
             picture->contentSize().height + (record->foreground().y1() - record->background().y1()) * unit});
        picture->addChild(part);
    }
    return picture;
}

}  // namespace

engine::Sprite* campPicture(const go::TowerType& camp) {
    if (camp.baseresourcename().empty()) {
        return drawnCampPicture(camp);
    }
    const std::string name = camp.baseresourcename() + ".png";
    return ContentManager::current().isSpriteExist(name) ? ContentManager::current().sprite(name) : nullptr;
}
