#pragma once

#include "sandbox/Realm.h"

namespace sandbox {

/// Keeps the prizes of the building's present level for the player to claim, if it is the hall.
void offerLevelPrizes(Realm& realm, const go::Building& building, proto::Update& update);

}  // namespace sandbox
