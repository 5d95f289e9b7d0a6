#pragma once

#include <set>

#include "army.pb.h"
#include "static.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The camp on global cell (x, y), or null.
const go::TowerType* campAt(Realm& realm, int x, int y);

/// Whatever the window sent of the target, the sandbox says who or what stands there: another player's city, with
/// tower type 0 and their profile, or a camp, with its type. Adds the groups of boosters that the target allows.
pb::army::TargetData targetOf(Realm& realm, const pb::army::TargetData& asked, std::set<std::int64_t>& boosterGroups);

/// At its attack time the army fights in rounds, and turns home with what is left of it and its loot; an army that
/// has fallen to the last unit is gone. The battle report and the replay show the same fight. True when the army won.
bool fightAtTarget(Realm& realm, pb::army::Army& army);

}  // namespace sandbox
