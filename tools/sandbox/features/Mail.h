#pragma once

#include "sandbox/Realm.h"

namespace sandbox {

/// Empties the player's inbox, for a player who has had no letters yet.
void forgetLetters(Realm& realm);

}  // namespace sandbox
