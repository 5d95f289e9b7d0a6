#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "army_command.pb.h"
#include "static.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The player's letters as they stand, oldest first. They start as the world's sample "letters", stamped when first
/// asked for.
google::protobuf::RepeatedPtrField<go::Letter>& inbox(Realm& realm);

/// Posts the battle report of a fight to the player's inbox at once, from the attacker, dated `postedAtMs`, or now.
void postBattleReport(Realm& realm, const proto::FightEnd_ntfc_task& report,
                      std::optional<std::int64_t> postedAtMs = std::nullopt);

/// Posts a letter of the game to the player's inbox at once: a letter of that type, with its text and its data.
void postGameLetter(Realm& realm, go::LetterType type, const std::string& message, const std::string& data);

/// Empties the player's inbox, for a player who has had no letters yet.
void forgetLetters(Realm& realm);

}  // namespace sandbox
