#pragma once

#include <cstdint>
#include <map>

#include "sandbox/Realm.h"

// What the features that march and fight share: troops, their numbers, and the simple rule of a battle.
namespace sandbox {

/// Unit counts by unit type.
using Troops = std::map<std::int64_t, std::int64_t>;

/// An army has four columns, 0 to 3, of one stack each.
inline constexpr int kColumns = 4;

Troops troopsOf(const pb::army::Army& army);

/// Refuses a unit type that the world does not know, or whose knowledge the player lacks.
const pb::unit::UnitType& troopTypeOf(Realm& realm, std::int64_t unitTypeId);
/// The level of the player's knowledge of the troop.
int troopLevelOf(Realm& realm, const pb::unit::UnitType& type);
/// A stat of the troop's knowledge at that level, without modifiers.
std::int64_t troopStatOf(Realm& realm, const pb::unit::UnitType& type, int level, pb::statvalue::StatName name);

// `a * b`, `a + b` and `a * b / c` (c above 0), saturated at the ends of 64 bits: the stats and orders of the world's
// data and of the player's requests can be anywhere, and arithmetic that leaves the type is undefined.
std::int64_t saturatedProduct(std::int64_t a, std::int64_t b);
std::int64_t saturatedSum(std::int64_t a, std::int64_t b);
std::int64_t scaled(std::int64_t a, std::int64_t b, std::int64_t c);
/// Truncated toward zero and saturated at the ends of 64 bits; NaN gives 0.
std::int64_t truncated(double value);

/// The sum over the stacks of a stat of their troop's knowledge times their count, at least 1 a stack.
std::int64_t troopsStatOf(Realm& realm, const Troops& troops, pb::statvalue::StatName stat);

/// A stat of the player's hall, without modifiers.
std::int64_t hallStatOf(Realm& realm, pb::statvalue::StatName name);

/// An army with columns 0 to 3, empty ones included.
pb::army::Army withFourColumns(pb::army::Army army);

/// Whether any unit is left.
bool isManned(const pb::army::Army& army);

/// The hours that a garrison is ordered for at a time, as the defence window asks.
inline constexpr int kGarrisonOrderHours = 24;
/// A garrison order of the player's city that began at that time, worth a day's price of its troops.
void orderGarrison(Realm& realm, std::int64_t startMs);
/// The ore that the troops cost as a garrison for a day.
std::int64_t garrisonDayPrice(Realm& realm, const Troops& troops);
/// When the order of the player's garrison runs out.
std::int64_t garrisonOrderEndMs(Realm& realm);

/// Adds the troops to the reserve of the player's city, or takes them away, and reports each changed stack in the
/// city record of the update. A stack stays when it is empty, since the windows list only the types that have one.
void changeReserve(Realm& realm, const Troops& troops, int sign, proto::Update& update);

/// The record of the player's city in the update, which `pay` and `earn` write their amounts into too.
go::City& cityChange(Realm& realm, proto::Update& update);

}  // namespace sandbox
