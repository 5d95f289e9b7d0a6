#pragma once

#include <cstdint>
#include <string>

#include "common.pb.h"

namespace mclient {

/// A plain copy of a map location, in which whatever the record lacks is zero or empty.
struct Location {
    Location() = default;
    explicit Location(const cm::Location& record);

    int64_t id = -1;
    int64_t userId = 0;
    int64_t landId = 0;
    int64_t cityTypeId = 0;
    int64_t cooldownTill = 0;
    cm::TargetType targetType = cm::TT_CITY;
    int64_t cooldownTimeSec = 0;
    int64_t zoneJarId = 0;
    int xPx = 0;
    int yPx = 0;
    int inZoneX = 0;
    int inZoneY = 0;
    int zoneX = 0;
    int zoneY = 0;
    int level = 0;
    int m = 0;
    int lootIndex = 0;
    std::string nick;
    cm::ShortUserData sud;
    cm::ShortUserData vampireSud;
    int64_t vampireId = 0;
    float vampireArmyMx = 0;
    int64_t activeReceitId = 0;
    float ownerArmyMx = 0;
    int64_t guildId = 0;
};

}  // namespace mclient
