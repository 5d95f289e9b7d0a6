#pragma once

#include "sandbox/Realm.h"

namespace sandbox {

/// Whether the player's city may move onto global cell (cx, cy): one of its jar's places for a city, where no city,
/// camp, cave or invader stands.
bool isFreeCityPoint(Realm& realm, int cx, int cy);

}  // namespace sandbox
