#pragma once

#include <algorithm>
#include <cstdint>

#include "statvalue.pb.h"

#include "engine/base/Object.h"

/// The first step of that level in a static type, or null.
template <class Type>
const pb::statvalue::LevelStep* findLevelStep(const Type& type, int level) {
    const auto& steps = type.levelsteps();
    const auto found =
        std::find_if(steps.begin(), steps.end(), [&](const auto& step) { return step.level() == level; });
    return found == steps.end() ? nullptr : &*found;
}

/// Names one level step of the static data.
class StatModifier : public engine::Object {
public:
    StatModifier(int level, int64_t typeId) : level_(level), typeId_(typeId) {}

    int getLevel() const { return level_; }
    int64_t getTypeID() const { return typeId_; }

    /// The step in the static data as it is loaded now, or null.
    virtual const pb::statvalue::LevelStep* getLevelStep() const = 0;

private:
    int level_;
    int64_t typeId_;
};

class StatBuildingModifier final : public StatModifier {
public:
    using StatModifier::StatModifier;
    static StatBuildingModifier* create(int level, int64_t typeId);
    const pb::statvalue::LevelStep* getLevelStep() const override;
};

/// Always the step of level 0: a unit's stats do not depend on its level.
class StatUnitModifier final : public StatModifier {
public:
    using StatModifier::StatModifier;
    static StatUnitModifier* create(int64_t typeId);
    const pb::statvalue::LevelStep* getLevelStep() const override;
};

class StatTechnologyModifier final : public StatModifier {
public:
    using StatModifier::StatModifier;
    static StatTechnologyModifier* create(int level, int64_t typeId);
    const pb::statvalue::LevelStep* getLevelStep() const override;
};

/// The buff type's first step.
class StatBufUsedModifier final : public StatModifier {
public:
    using StatModifier::StatModifier;
    static StatBufUsedModifier* create(int64_t typeId);
    const pb::statvalue::LevelStep* getLevelStep() const override;
};
