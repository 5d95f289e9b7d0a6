/*
 * Looks up stats by level and folds modifier values into one Modifier. A value passes the name and
 * filter check first, then its type decides which of the three parts it changes. Sums start
 * neutral and can be merged in turn, which lets callers add up many sources.
 */
#include "logic/rules/models/Modifier.h"

#include <algorithm>

using pb::statvalue::ModValue;
using pb::statvalue::StatName;
using pb::statvalue::StatValue;

namespace {

constexpr int64_t kAnyId = -1;

}  // namespace

// A step of the right level without the stat does not end the search, so a level may be spread
// over several steps.
StatValue StatsHelper::findStat(StatName name, const LevelSteps& steps, int level) {
    for (const auto& step : steps) {
        if (step.level() != level) {
            continue;
        }
        for (const StatValue& stat : step.stats()) {
            if (stat.statname() == name) {
                return stat;
            }
        }
    }
    StatValue absent;
    absent.set_statname(name);
    return absent;
}

double StatsHelper::calculateStat(const StatValue& stat) {
    // A value of 25 with a divider of 10 is 2.5. A divider of 0 counts as no value, which avoids a
    // division by zero.
    return stat.valuedivider() == 0 ? 0 : static_cast<double>(stat.value()) / stat.valuedivider();
}

double StatsHelper::calculateStat(StatName name, int64_t typeId, int level) const {
    return calculateStat(getStat(name, typeId, level));
}

void ModifierCalculateHelper::accumulateModifier(float base, float absolute, float relative, Modifier& target) {
    target.base += base;
    target.absolute += absolute;
    // Relative parts multiply while the others add, so a neutral source must have 1 here; a 0
    // would wipe out the whole result.
    target.relative *= relative;
}

void ModifierCalculateHelper::accumulateModifier(const StatValue& stat, Modifier& target) {
    switch (stat.valuetype()) {
    case cm::RELATIVE:
        // The value is a percentage on top of 1: 20 gives a factor of 1.2, and another 50 makes it
        // 1.2 * 1.5 = 1.8.
        target.relative *= static_cast<float>(stat.value()) / 100 + 1;
        break;
    case cm::ABSOLUTE:
        target.absolute += static_cast<float>(StatsHelper::calculateStat(stat));
        break;
    case cm::BASE:
        target.base += static_cast<float>(StatsHelper::calculateStat(stat));
        break;
    default:
        break;
    }
}

void ModifierCalculateHelper::accumulateModifier(const Modifier& source, Modifier& target) {
    accumulateModifier(source.base, source.absolute, source.relative, target);
}

// The wildcard is the filter's own id. In the caller's list, an empty list has that effect.
bool ModifierCalculateHelper::checkFilterItemSuitable(int64_t id, const FilterIds& ids) {
    return id == kAnyId || ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool ModifierCalculateHelper::checkSuitableModValue(const ModValue& mod, StatName name, const FilterIds& whereIds,
                                                    const FilterIds& forIds) {
    return mod.value().statname() == name &&
           std::any_of(mod.filrer().begin(), mod.filrer().end(), [&](const auto& item) {
               return checkFilterItemSuitable(item.whereid(), whereIds) &&
                      checkFilterItemSuitable(item.forid(), forIds);
           });
}

Modifier ModifierCalculateHelper::calculateModifier(const LevelSteps& steps, int level, StatName name,
                                                    const FilterIds& whereIds, const FilterIds& forIds) {
    for (const auto& step : steps) {
        if (step.level() == level) {
            return calculateModifier(step.mods(), name, whereIds, forIds);
        }
    }
    // A level without a step gives the neutral modifier, which changes no sum.
    return {};
}

Modifier ModifierCalculateHelper::calculateModifier(const ModValues& mods, StatName name, const FilterIds& whereIds,
                                                    const FilterIds& forIds) {
    Modifier sum;
    for (const ModValue& mod : mods) {
        if (checkSuitableModValue(mod, name, whereIds, forIds)) {
            accumulateModifier(mod.value(), sum);
        }
    }
    return sum;
}
