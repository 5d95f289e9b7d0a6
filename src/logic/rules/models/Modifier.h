#pragma once

#include <cstdint>
#include <vector>

#include "statvalue.pb.h"

/// Turns a value into `(value + base) * (1 + absolute / 100) * relative`. Neutral by default.
struct Modifier {
    float base = 0;
    float absolute = 0;
    float relative = 1;
};

/// Ids that a modifier's filter is matched against. An empty list matches every filter.
using FilterIds = std::vector<int64_t>;
using LevelSteps = google::protobuf::RepeatedPtrField<pb::statvalue::LevelStep>;

/// Reads a type's stats from its level steps.
class StatsHelper {
public:
    virtual pb::statvalue::StatValue getStat(pb::statvalue::StatName name, int64_t typeId, int level) const = 0;

    /// A value of 0 when no step of that level has the stat.
    static pb::statvalue::StatValue findStat(pb::statvalue::StatName name, const LevelSteps& steps, int level);
    static double calculateStat(const pb::statvalue::StatValue& stat);
    double calculateStat(pb::statvalue::StatName name, int64_t typeId, int level) const;

protected:
    ~StatsHelper() = default;
};

/// A source of modifiers that act on the whole country.
class ModifierCalculator {
public:
    virtual Modifier getModifier(pb::statvalue::StatName name, const FilterIds& whereIds,
                                 const FilterIds& forIds) const = 0;

protected:
    ~ModifierCalculator() = default;
};

/// Adds up the modifier values of static data.
struct ModifierCalculateHelper {
    using ModValues = google::protobuf::RepeatedPtrField<pb::statvalue::ModValue>;

    static void accumulateModifier(float base, float absolute, float relative, Modifier& target);
    static void accumulateModifier(const pb::statvalue::StatValue& stat, Modifier& target);
    static void accumulateModifier(const Modifier& source, Modifier& target);

    static bool checkFilterItemSuitable(int64_t id, const FilterIds& ids);
    /// A value without a filter never applies.
    static bool checkSuitableModValue(const pb::statvalue::ModValue& mod, pb::statvalue::StatName name,
                                      const FilterIds& whereIds, const FilterIds& forIds);

    /// Reads only the first step of that level.
    static Modifier calculateModifier(const LevelSteps& steps, int level, pb::statvalue::StatName name,
                                      const FilterIds& whereIds, const FilterIds& forIds);
    static Modifier calculateModifier(const ModValues& mods, pb::statvalue::StatName name,
                                      const FilterIds& whereIds = {}, const FilterIds& forIds = {});
};
