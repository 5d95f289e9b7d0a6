#pragma once

#include <cstdint>

#include "sandbox/Realm.h"

namespace sandbox {

/// A lot paid in the store, whose store confirmed it to the server itself, as when the game went down before the
/// receipt came back to it: the goods are delivered at once, and the notice waits for the player if he is away.
void deliverPaidLot(Realm& realm, std::int64_t bankDataId);

}  // namespace sandbox
