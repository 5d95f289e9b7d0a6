#pragma once

#include <cstdint>

#include "sandbox/Realm.h"

namespace sandbox {

/// Counts `amount` towards each daily task of that type that the player holds, under way and not cooling down, up to
/// its goal, where it is done; each one that moved is reported in `update`.
void advanceTasks(Realm& realm, go::TASKTYPE type, std::int64_t amount, proto::Update& update);

}  // namespace sandbox
