#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "army.pb.h"
#include "command.pb.h"
#include "static.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Boosters.h"

namespace sandbox {

// The player's marches, as the army features share them.

/// The march of that id, or null; the garrison of the city is not one.
pb::army::Army* armyOf(Realm& realm, int armyId);

/// The march of that id in the player's city; refuses any other.
pb::army::Army& marchOf(Realm& realm, int cityId, int armyId);

bool isMarchingThere(const pb::army::Army& army);
bool isReturning(const pb::army::Army& army);

/// A garrison of a held camp, which stands there for as long as the camp is held.
bool isCampGarrison(const pb::army::Army& army);

std::int64_t returnTimeOf(const pb::army::Army& army);

void report(proto::Update& update, cm::ActionType type, const pb::army::Army& army);
/// Tells that the army is no more: a removal names only its id and its city.
void reportGone(proto::Update& update, const pb::army::Army& army);
/// Tells how the army stands now, or that it is no more once nobody is left in it.
void reportMannedOrGone(proto::Update& update, const pb::army::Army& army);

/// A new id of a march's process, of that kind.
std::string ftIdFor(Realm& realm, const std::string& kind);

std::vector<pb::unit::Unit> unitsOf(const pb::army::Army& army);

/// The march of one way from the player's city to the cell, in seconds, as the attack window reckons it: at the town
/// hall's speed, changed by what the boosters of the army do to it.
std::int64_t marchSeconds(Realm& realm, int x, int y, const Modifier& boosters = {});

/// The longest march, in seconds: as long as the finder can tell.
inline constexpr std::int64_t kLongestMarchSeconds = std::numeric_limits<std::int32_t>::max();
/// The whole seconds of a march, from 0 to the longest. A world whose cells take ages to cross, or whose speed is
/// none, makes marches of more seconds than any integer holds, or of none that can be told (NaN): those take the
/// longest.
std::int64_t marchSecondsWithin(double seconds);

}  // namespace sandbox
