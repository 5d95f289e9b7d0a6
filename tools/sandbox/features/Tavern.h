#pragma once

#include "sandbox/Realm.h"

namespace sandbox {

/// A rune on a slot of one of the player's generals: the slot takes the rune's perk.
void changePerk(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update);
/// Diamonds that end a general's recovery.
void speedUpRecovery(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update);
/// A general bought in the bank joins the player.
void grantGeneral(Realm& realm, std::int64_t generalId);
/// One of the player's generals gains that much experience; a general whom the player does not own gains nothing.
void gainExperience(Realm& realm, std::int64_t generalId, std::int64_t experience);

}  // namespace sandbox
