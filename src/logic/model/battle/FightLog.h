#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fight.pb.h"

/// The log of one battle, as the replay downloads it: where it lies, and whether what came is a log the replay can
/// play.
namespace fightLog {

/// A fight id forms part of a download address and can be typed by any player into a chat tag, so only ASCII
/// letters and digits are taken, at least four of them.
bool isValidId(const std::string& ftId);

/// The base, then the fourth- and third-last characters of the id, its last two, and the id with ".log":
/// 1234567 lies at <base>/45/67/1234567.log. Empty for an id that `isValidId` refuses.
std::string address(const std::string& base, const std::string& ftId);

/// A log with at least two rounds; anything else is none. The last round carries the loot and is never played.
std::optional<pb::fight::FightAnimationData> parse(const std::vector<char>& body);

/// Downloads the log under the configuration's `fightUrl`, on the calling thread, which must be the main one.
/// None for an id that `isValidId` refuses (nothing is fetched then), a failed download or a body that `parse` refuses.
std::optional<pb::fight::FightAnimationData> download(const std::string& ftId);

}  // namespace fightLog
