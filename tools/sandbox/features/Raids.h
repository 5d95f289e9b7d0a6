#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "army_command.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// A raid by that person on the player's city at that time, fought as a live raid is, from the two garrisons and the
/// stores as they stand, and kept under the log id `ftId`; its battle report, for a letter of the past. The player's
/// state stays as it is. None when the world knows no such person.
std::optional<proto::FightEnd_ntfc_task> pastRaid(Realm& realm, std::int64_t raiderId, std::int64_t atMs,
                                                  const std::string& ftId);

}  // namespace sandbox
