#pragma once

#include "static.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The player's glory hall as the server keeps it, with its glory counted afresh.
go::GloryHall& gloryHall(Realm& realm);

/// Takes the first reward of that kind whose glory the hall has and whose cooldown is over, starts its cooldown and
/// returns the hall as a reply carries it. Refuses `LOW_GLORY` otherwise.
go::GloryHall useGloryReward(Realm& realm, go::GloryRewardType type);

}  // namespace sandbox
