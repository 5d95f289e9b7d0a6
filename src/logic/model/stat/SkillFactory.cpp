/*
 * Gathers, for each stat in a building type's level steps, its values at the current, next and
 * highest level. A first pass finds the highest level and a second sorts the values into the three
 * stats. An unknown type or a negative level gives an empty map.
 */
#include "logic/model/stat/SkillFactory.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "logic/model/city/Building.h"
#include "logic/rules/StaticData.h"

std::map<pb::statvalue::StatName, ProgressSkill> SkillFactory::StatWithProgress(const Building& building) {
    const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), building.getTypeID());
    if (!type) {
        engine::log("Bad building type");
        return {};
    }
    const int level = building.getLevel();
    if (level < 0) {
        return {};
    }
    int maxLevel = -1;
    for (const auto& step : type->levelsteps()) {
        maxLevel = std::max(maxLevel, step.level());
    }

    std::map<pb::statvalue::StatName, ProgressSkill> skills;
    for (const auto& step : type->levelsteps()) {
        for (const auto& value : step.stats()) {
            // Creates the entry whatever the step's level, so a stat that first appears later is
            // listed with a neutral current value.
            ProgressSkill& skill = skills[value.statname()];
            if (step.level() == level) {
                skill.currentStat.add(value);
                skill.locId = value.locid();
                skill.baseResourceName = value.baseresourcename();
            }
            // The checks are independent because one step can serve twice: at level 4 of 5, step 5
            // fills both `nextStat` and `maxStat`. At the highest level `nextStat` stays neutral.
            if (step.level() == level + 1) {
                skill.nextStat.add(value);
            }
            if (step.level() == maxLevel) {
                skill.maxStat.add(value);
            }
            skill.maskFlag |= value.mask() == pb::statvalue::SVM_VISIBLE;
        }
    }
    return skills;
}
