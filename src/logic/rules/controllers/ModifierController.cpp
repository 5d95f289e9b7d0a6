/*
 * Gathers what buildings, knowledge, buffs and one general add to a stat, and applies the sum to a
 * value. The four sources meet in getModifier; the variants for units, defence and buildings turn
 * an object into its group ids and then call it. Those that go through getLeaderModifier ask
 * GeneralModel alone, for the general who leads an army. No result is kept here, so each call asks
 * the models anew.
 */
#include "logic/rules/controllers/ModifierController.h"

#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/GeneralModel.h"
#include "logic/rules/models/TypeModels.h"

namespace {

constexpr int kUnattached = BuildingModel::kUnattached;
constexpr int64_t kNoGeneral = GeneralModel::kNoGeneral;

// Dereferences without a check, so a current city must exist before this is called.
City& city() {
    return *Client::sharedInstance()->getCurCity();
}

}  // namespace

Modifier ModifierController::getModifier(StatName name, const FilterIds& whereIds, const FilterIds& forIds, int armyId,
                                         int columnId, int64_t generalId) const {
    Modifier sum;
    // The army and column reach only the building model, and the general id only GeneralModel.
    // With kNoGeneral the last part is therefore an empty Modifier, as long as no general has that
    // id.
    for (const Modifier& part : {models_->getBuildingModel()->getModifier(name, whereIds, forIds, armyId, columnId),
                                 models_->getKnowledgeModel()->getModifier(name, whereIds, forIds),
                                 models_->getBufModel()->getModifier(name, whereIds, forIds),
                                 models_->getGeneralModel()->getGeneralModifier(generalId, name, whereIds, forIds)}) {
        ModifierCalculateHelper::accumulateModifier(part, sum);
    }
    return sum;
}

// The flat part comes first, then the percentage, then the factor: 100 with base 10, absolute 20
// and relative 1.5 gives 110 * 1.2 * 1.5 = 198. The neutral relative is 1, since 0 would wipe out
// the value.
float ModifierController::applyModifier(float value, const Modifier& modifier) {
    return (value + modifier.base) * (modifier.absolute / 100 + 1) * modifier.relative;
}

// Percentages add up while factors multiply: a stat of base 100, absolute 10 and relative 2 with a
// modifier of 5, 15 and 1 gives 105 * 1.25 * 2 = 262.5.
float ModifierController::applyModifier(const SingleEffectiveStat& stat, const Modifier& modifier) {
    return applyModifier(static_cast<float>(stat.get(cm::BASE)->value),
                         {.base = modifier.base,
                          .absolute = static_cast<float>(modifier.absolute + stat.get(cm::ABSOLUTE)->value),
                          .relative = static_cast<float>(modifier.relative * stat.get(cm::RELATIVE)->value)});
}

// An object in no group gets an empty result, which some callers take as the sign to ask for no
// modifier.
FilterIds ModifierController::findGroupIds(cm::ObjectType type, int64_t id) {
    const auto* groups = StaticData::find(StaticData::current().getGroupLinksByObject(), {type, id});
    return groups ? FilterIds(groups->begin(), groups->end()) : FilterIds();
}

// Accepts a null army, so callers pass the result of a city lookup straight in.
Modifier ModifierController::getLeaderModifier(const mclient::Army* army, StatName name, const FilterIds& whereIds,
                                               const FilterIds& forIds) const {
    if (!army || !army->hasGeneralId()) {
        return {};
    }
    return models_->getGeneralModel()->getGeneralModifier(army->getGeneralId(), name, whereIds, forIds);
}

Modifier ModifierController::getArmyModifier(int64_t armyId, StatName name) const {
    return getLeaderModifier(city().getArmyById(static_cast<int>(armyId)), name, {}, {});
}

Modifier ModifierController::getCurrentCityModifier(StatName name, const FilterIds& whereIds,
                                                    const FilterIds& forIds) const {
    return getLeaderModifier(city().getArmyById(mclient::Army::kDefenceId), name, whereIds, forIds);
}

Modifier ModifierController::getUnitModifier(int64_t unitTypeId, StatName name) const {
    const FilterIds groups = findGroupIds(cm::OT_UNIT, unitTypeId);
    // Without groups there is nothing to filter by, so no query goes out with an empty `whereIds`.
    return groups.empty() ? Modifier() : getLeaderModifier(city().getArmyWithUnit(unitTypeId), name, groups, {});
}

// Unlike getUnitModifier, this queries the models even when the unit has no groups.
Modifier ModifierController::getUnitModifierCommon(StatName name, int64_t unitTypeId, int64_t generalId) const {
    return getModifier(name, findGroupIds(cm::OT_UNIT, unitTypeId), {}, kUnattached, kUnattached, generalId);
}

Modifier ModifierController::getUnitModifierInDefence(StatName name, int64_t unitTypeId, int columnId,
                                                      int64_t generalId) const {
    return getModifier(name, findGroupIds(cm::OT_UNIT, unitTypeId), {}, mclient::Army::kDefenceId, columnId, generalId);
}

Modifier ModifierController::getModifierForBuilding(int64_t buildingTypeId, StatName name) const {
    const FilterIds groups = findGroupIds(cm::OT_BUILDING, buildingTypeId);
    return groups.empty() ? Modifier() : getModifier(name, groups, {}, kUnattached, kUnattached, kNoGeneral);
}

float ModifierController::getUnitStat(StatName name, int64_t unitTypeId, int level) const {
    const int64_t technologyId = models_->getUnitModel()->findStaticData(unitTypeId).technologyid();
    return static_cast<float>(models_->getKnowledgeModel()->calculateStat(name, technologyId, level));
}

float ModifierController::getUnitStatWithModifier(int64_t unitTypeId, int level, StatName name, int armyId,
                                                  int columnId) const {
    const float base = getUnitStat(name, unitTypeId, level);
    const FilterIds groups = findGroupIds(cm::OT_UNIT, unitTypeId);
    // A unit without groups keeps its plain stat and skips applyModifier.
    return groups.empty() ? base : applyModifier(base, getModifier(name, groups, {}, armyId, columnId, kNoGeneral));
}
