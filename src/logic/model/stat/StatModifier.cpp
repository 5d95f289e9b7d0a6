/*
 * Turns a modifier's level and type id into a level step of the static data. The tables are
 * searched anew on each call, so a modifier keeps two numbers and no pointer into them. Buildings
 * and technologies take the step of their own level, units the step of level 0 and buffs the first
 * step listed. Whatever cannot be found comes back as null, which callers must expect.
 */
#include "logic/model/stat/StatModifier.h"

#include <cinttypes>

#include "engine/base/Log.h"
#include "logic/rules/StaticData.h"

using pb::statvalue::LevelStep;

StatBuildingModifier* StatBuildingModifier::create(int level, int64_t typeId) {
    return engine::create<StatBuildingModifier>(level, typeId);
}

// Only an unknown type is logged. A known type that has no step for this level gives null
// silently.
const LevelStep* StatBuildingModifier::getLevelStep() const {
    if (const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), getTypeID())) {
        return findLevelStep(*type, getLevel());
    }
    engine::log("[modifiers] Undefined building type %" PRId64, getTypeID());
    return nullptr;
}

StatUnitModifier* StatUnitModifier::create(int64_t typeId) {
    return engine::create<StatUnitModifier>(0, typeId);
}

const LevelStep* StatUnitModifier::getLevelStep() const {
    // Below 1 a column's record marks what a guest sees of it, hidden or empty, and names no unit type.
    if (getTypeID() < 1) {
        return nullptr;
    }
    // The level is fixed at 0 here, so a modifier constructed with another level still gets step
    // 0.
    const auto* type = StaticData::find(StaticData::current().getUnitTypes(), getTypeID());
    const LevelStep* step = type ? findLevelStep(*type, 0) : nullptr;
    if (!step) {
        engine::log("Undefined unit step (type %" PRId64 ",level %d)", getTypeID(), getLevel());
    }
    return step;
}

StatTechnologyModifier* StatTechnologyModifier::create(int level, int64_t typeId) {
    return engine::create<StatTechnologyModifier>(level, typeId);
}

const LevelStep* StatTechnologyModifier::getLevelStep() const {
    if (const auto* type = StaticData::find(StaticData::current().getKnowledgeTypes(), getTypeID())) {
        return findLevelStep(*type, getLevel());
    }
    engine::log("[modifiers] Undefined knowledge type %" PRId64, getTypeID());
    return nullptr;
}

StatBufUsedModifier* StatBufUsedModifier::create(int64_t typeId) {
    return engine::create<StatBufUsedModifier>(0, typeId);
}

// Goes by position, not by level number: if the first step listed has level 3, that one is
// returned.
const LevelStep* StatBufUsedModifier::getLevelStep() const {
    const auto* type = StaticData::find(StaticData::current().getBufTypeMap(), getTypeID());
    return type && !type->levelsteps().empty() ? &type->levelsteps(0) : nullptr;
}
