#pragma once

#include <cstdint>

#include "sandbox/Realm.h"

namespace sandbox {

/// Counts `amount` towards each daily task of that type that the player holds, under way and not cooling down, up to
/// its goal, where it is done; each one that moved is reported in `update`. `spec` is what was done: the resource
/// gathered, or the command of a task that counts commands. A task that names a `spec`, or commands, counts only those.
void advanceTasks(Realm& realm, go::TASKTYPE type, std::int64_t amount, proto::Update& update, std::int64_t spec = 0);

}  // namespace sandbox
