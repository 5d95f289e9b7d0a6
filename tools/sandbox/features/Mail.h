#pragma once

#include "static.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The player's letters as they stand, oldest first. They start as the world's sample "letters", stamped when first
/// asked for.
google::protobuf::RepeatedPtrField<go::Letter>& inbox(Realm& realm);

/// Empties the player's inbox, for a player who has had no letters yet.
void forgetLetters(Realm& realm);

}  // namespace sandbox
