/*
 * Turns building and unit type ids into picture names and sprites. Each lookup finds the type's
 * record first, then builds a file name from the base name stored in it. Buildings yield a name
 * that ContentManager has confirmed, units the sprite itself.
 */
#include <algorithm>

#include "engine/base/Log.h"
#include "logic/content/ContentManager.h"
#include "logic/core/StringUtils.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr int kNoAtlasIndex = -1;

// Without the test, an empty base name would ask for a sprite called just ".png".
engine::Sprite* spriteOf(const std::string& baseName, const char* suffix) {
    return baseName.empty() ? nullptr : ContentManager::current().sprite(baseName + suffix);
}

}  // namespace

// No value means an unknown type, an empty string a known type without a picture. With base name
// "farm" and a step for the level whose atlas index is 3, "farm_03.png" is tried first, then
// "farm.png"; a level without a step goes straight to the latter.
std::optional<std::string> StaticData::getPictureName(int64_t buildingTypeId, int level) const {
    const go::BuildingType* type = find(buildingTypes_.records, buildingTypeId);
    if (type == nullptr) {
        return std::nullopt;
    }
    const std::string& baseName = type->baseresourcename();
    const auto& steps = type->levelsteps();
    const auto step = std::find_if(steps.begin(), steps.end(), [&](const auto& each) { return each.level() == level; });
    const int atlasIndex = step == steps.end() ? kNoAtlasIndex : step->atlasindex();

    if (atlasIndex != kNoAtlasIndex) {
        std::string levelName = stringFormat("%s_%02d.png", baseName.c_str(), atlasIndex);
        if (ContentManager::current().isSpriteExist(levelName)) {
            return levelName;
        }
    }
    if (ContentManager::current().isSpriteExist(baseName + ".png")) {
        return baseName + ".png";
    }
    engine::trace("[fu] No file - %s (level - %d)", baseName.c_str(), atlasIndex);
    return "";
}

engine::Sprite* StaticData::getUnitPicture(int64_t unitTypeId) const {
    const pb::unit::UnitType* type = find(unitTypes_.records, unitTypeId);
    return type ? spriteOf(type->baseresourcename(), ".png") : nullptr;
}

engine::Sprite* StaticData::getUnitPictureMini(int64_t unitTypeId) const {
    const pb::unit::UnitType* type = find(unitTypes_.records, unitTypeId);
    return type ? spriteOf(type->altbaseresourcename(), "_small.png") : nullptr;
}
