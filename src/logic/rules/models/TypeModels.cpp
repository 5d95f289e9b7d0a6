/*
 * Sums the modifiers that the current city's buildings, the country's technologies and its buffs
 * give for one stat. Each source picks the step of its level from its type's static data, and the
 * results are merged into one neutral Modifier. Nothing is cached, so each call reflects the game
 * objects as they are at that moment.
 */
#include "logic/rules/models/TypeModels.h"

#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/BufModel.h"
#include "logic/model/stat/Technology.h"

using pb::statvalue::StatName;

namespace {

// Buffs are read at this one level, so modifiers in their steps of other levels have no effect.
constexpr int kBufLevel = 1;

Modifier modifierOf(const Building& building, StatName name, const FilterIds& whereIds, const FilterIds& forIds) {
    return ModifierCalculateHelper::calculateModifier(building.getBuildingType().levelsteps(), building.getLevel(),
                                                      name, whereIds, forIds);
}

}  // namespace

Modifier BuildingModel::getModifier(StatName name) const {
    Modifier sum;
    for (const Building* building : Client::sharedInstance()->getCurCity()->getBuildings()) {
        // Empty lists match any filter, but a value without filter items still does not count.
        accumulateModifier(modifierOf(*building, name, {}, {}), sum);
    }
    return sum;
}

// Buildings are sorted out by army and column before the filters of their values are looked at.
Modifier BuildingModel::getModifier(StatName name, const FilterIds& whereIds, const FilterIds& forIds, int armyId,
                                    int columnId) const {
    Modifier sum;
    for (const Building* building : Client::sharedInstance()->getCurCity()->getBuildings()) {
        if (validateBuilding(building, armyId, columnId)) {
            accumulateModifier(modifierOf(*building, name, whereIds, forIds), sum);
        }
    }
    return sum;
}

// Army and column are checked apart, and both must fit: a building of army 3 with no column serves
// each column of army 3, but nothing of army 4.
bool BuildingModel::validateBuilding(const Building* building, int armyId, int columnId) {
    return building && (building->getArmyID() == kUnattached || building->getArmyID() == armyId) &&
           (building->getColumnID() == kUnattached || building->getColumnID() == columnId);
}

Modifier KnowledgeModel::getModifier(StatName name, const FilterIds& whereIds, const FilterIds& forIds) const {
    Modifier sum;
    for (const auto* technology : Client::sharedInstance()->getCountry()->getChildrenOf<mclient::Technology>()) {
        const auto& steps = findStaticData(technology->getTypeID()).levelsteps();
        // A technology whose level has no step adds the neutral modifier and leaves the sum as it
        // was.
        accumulateModifier(calculateModifier(steps, technology->getLevel(), name, whereIds, forIds), sum);
    }
    return sum;
}

Modifier BufModelNew::getModifier(StatName name, const FilterIds& whereIds, const FilterIds& forIds) const {
    Modifier sum;
    for (const auto* buf : Client::sharedInstance()->getCountry()->getChildrenOf<mclient::BufModel>()) {
        const auto& steps = findStaticData(buf->getTypeId()).levelsteps();
        accumulateModifier(calculateModifier(steps, kBufLevel, name, whereIds, forIds), sum);
    }
    return sum;
}
