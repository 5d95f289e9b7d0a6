/*
 * Copies a map location record field by field into a plain struct, with vampireArmyMx and
 * ownerArmyMx narrowed to float.
 */
#include "logic/model/map/Location.h"

namespace mclient {

// The list sets every member, so the struct's own defaults, such as the id of -1, hold only for a
// default-constructed location. A member added to the struct keeps its default here until it is
// listed too.
Location::Location(const cm::Location& record)
    : id(record.id()),
      userId(record.userid()),
      landId(record.landid()),
      cityTypeId(record.citytypeid()),
      cooldownTill(record.cooldowntill()),
      targetType(record.targettype()),
      cooldownTimeSec(record.has_cooldowntimesec() ? record.cooldowntimesec() : 0),
      zoneJarId(record.zonejarid()),
      xPx(record.xpx()),
      yPx(record.ypx()),
      inZoneX(record.inzonex()),
      inZoneY(record.inzoney()),
      zoneX(record.zonex()),
      zoneY(record.zoney()),
      level(record.level()),
      m(record.m()),
      lootIndex(record.lootindex()),
      nick(record.nick()),
      sud(record.sud_()),
      vampireSud(record.vampiresud_()),
      vampireId(record.vampireid()),
      vampireArmyMx(static_cast<float>(record.vampirearmymx())),
      activeReceitId(record.activereceitid()),
      ownerArmyMx(static_cast<float>(record.ownerarmymx())),
      guildId(record.guildid()) {}

}  // namespace mclient
