#pragma once

#include "army.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// Of the player's army that a fight has left as `left`, the temple takes in its `HOSPITAL_HEAL_PERCENTS` of each
/// troop's fallen as wounded, for its `HOSPITAL_HEAL_TTL`, and tells the player the list. Without a temple nobody is
/// wounded.
void woundInFight(Realm& realm, const pb::army::Army& before, const pb::army::Army& left);

}  // namespace sandbox
