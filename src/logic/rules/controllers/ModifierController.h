#pragma once

#include <memory>

#include "logic/rules/models/Modifier.h"

class ModelsFacade;
class SingleEffectiveStat;

namespace mclient {
class Army;
}

/// Tells by how much the current city's buildings, the research, the buffs and the generals change a stat.
///
/// `whereIds` are the groups of the object in question. An army, column or general id of -1 stands for none.
class ModifierController {
public:
    using StatName = pb::statvalue::StatName;

    explicit ModifierController(const std::shared_ptr<ModelsFacade>& models) : models_(models) {}

    Modifier getModifier(StatName name, const FilterIds& whereIds, const FilterIds& forIds, int armyId, int columnId,
                         int64_t generalId) const;
    static float applyModifier(float value, const Modifier& modifier);
    static float applyModifier(const SingleEffectiveStat& stat, const Modifier& modifier);
    static FilterIds findGroupIds(cm::ObjectType type, int64_t id);

    /// Only what a general gives: that of one army, of the defence, and of the army that holds a unit type.
    Modifier getArmyModifier(int64_t armyId, StatName name) const;
    Modifier getCurrentCityModifier(StatName name, const FilterIds& whereIds, const FilterIds& forIds) const;
    Modifier getUnitModifier(int64_t unitTypeId, StatName name) const;

    Modifier getUnitModifierCommon(StatName name, int64_t unitTypeId, int64_t generalId) const;
    Modifier getUnitModifierInDefence(StatName name, int64_t unitTypeId, int columnId, int64_t generalId) const;
    Modifier getModifierForBuilding(int64_t buildingTypeId, StatName name) const;

    /// Before modifiers. A unit's numbers lie in the knowledge that its type names.
    float getUnitStat(StatName name, int64_t unitTypeId, int level) const;
    /// With every modifier but a general's.
    float getUnitStatWithModifier(int64_t unitTypeId, int level, StatName name, int armyId, int columnId) const;

private:
    Modifier getLeaderModifier(const mclient::Army* army, StatName name, const FilterIds& whereIds,
                               const FilterIds& forIds) const;

    std::shared_ptr<ModelsFacade> models_;
};
