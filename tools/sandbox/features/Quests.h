#pragma once

#include "sandbox/Realm.h"

namespace sandbox {

/// Brings the quests up to the player's state, and pushes that quest state to the player.
void advanceQuests(Realm& realm);
/// The same, but pushes only a change.
void followQuestsNow(Realm& realm);

}  // namespace sandbox
