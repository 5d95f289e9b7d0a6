/*
 * Looks up the building type of a level-up in the static data and gathers the prizes of the step
 * for that level; an unknown type gives none.
 */
#include "logic/model/city/LevelPrizes.h"

namespace {

cm::ObjectType objectTypeOf(const cm::Action& action) {
    switch (action.relaitedto()) {
    case cm::RELAITED_TO_UNIT:
        return cm::OT_UNIT;
    case cm::RELAITED_TO_RESOURCE:
        return cm::OT_RESOURCE;
    case cm::RELAITED_TO_BUILDING:
        return cm::OT_BUILDING;
    case cm::RELAITED_TO_ITEMS:
        return cm::OT_ITEM;
    // Other relations share this one kind, so two of them with the same spec count as the same
    // prize.
    default:
        return cm::OT_UNDEFINED;
    }
}

}  // namespace

std::map<StaticData::ObjectKey, int64_t> levelPrizesOf(const go::UpdateObject& levelUp) {
    std::map<StaticData::ObjectKey, int64_t> prizes;
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), levelUp.spec());
    if (!type) {
        return prizes;
    }
    for (const auto& step : type->levelsteps()) {
        if (step.level() != levelUp.level()) {
            continue;
        }
        // Drops what an earlier step for the same level gave, even if this one gives nothing.
        prizes.clear();
        for (const cm::Action& action : step.actions()) {
            if (!action.socialprise()) {
                // try_emplace leaves an existing entry alone: 100 and then 50 of one kind stays
                // 100.
                prizes.try_emplace({objectTypeOf(action), action.spec()}, action.value1());
            }
        }
    }
    return prizes;
}
