#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "logic/model/stat/SingleEffectiveStat.h"

class Building;

/// How one stat of a building grows with its level.
struct ProgressSkill {
    SingleEffectiveStat maxStat;
    SingleEffectiveStat currentStat;
    SingleEffectiveStat nextStat;
    std::string baseResourceName;
    /// The stat is marked for showing at some level.
    bool maskFlag = false;
    int64_t locId = 0;
};

class SkillFactory {
public:
    /// One entry for each stat that any level of the building's type names.
    static std::map<pb::statvalue::StatName, ProgressSkill> StatWithProgress(const Building& building);
};
