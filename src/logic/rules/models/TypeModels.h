#pragma once

#include "static.pb.h"

#include "logic/rules/models/DataModel.h"
#include "logic/rules/models/Modifier.h"

class Building;

/// A model of types whose stats lie in their `levelSteps`.
template <class Record>
class LevelledModel : public DataModel<Record>, public StatsHelper {
public:
    pb::statvalue::StatValue getStat(pb::statvalue::StatName name, int64_t typeId, int level) const override {
        return findStat(name, this->findStaticData(typeId).levelsteps(), level);
    }

protected:
    ~LevelledModel() = default;
};

/// The unit types.
class UnitModel final : public LevelledModel<pb::unit::UnitType> {};

/// The building types, and the modifiers of the current city's buildings.
class BuildingModel final : public LevelledModel<go::BuildingType>, public ModifierCalculateHelper {
public:
    /// As an army or column id: attached to none.
    static constexpr int kUnattached = -1;

    /// Of all buildings, whatever their filters say.
    Modifier getModifier(pb::statvalue::StatName name) const;
    Modifier getModifier(pb::statvalue::StatName name, const FilterIds& whereIds, const FilterIds& forIds, int armyId,
                         int columnId) const;
    /// False for a building that is attached to another army or column.
    static bool validateBuilding(const Building* building, int armyId, int columnId);
};

/// The knowledge types, and the modifiers of what the player has researched.
class KnowledgeModel final : public LevelledModel<go::KnowledgeType>,
                             public ModifierCalculator,
                             public ModifierCalculateHelper {
public:
    Modifier getModifier(pb::statvalue::StatName name, const FilterIds& whereIds,
                         const FilterIds& forIds) const override;
};

/// The buff types, and the modifiers of the active buffs.
class BufModelNew final : public DataModel<pb::buf::BufType>,
                          public ModifierCalculator,
                          public ModifierCalculateHelper {
public:
    Modifier getModifier(pb::statvalue::StatName name, const FilterIds& whereIds,
                         const FilterIds& forIds) const override;
};
