#pragma once

#include <string>

namespace sandbox {

class Realm;

/// Where the picture of a default avatar is served in this run.
std::string avatarAddress(Realm& realm, const std::string& file);

/// Gives a player without an avatar the first default one, and points a default avatar at this run's port.
void refreshAvatar(Realm& realm);

}  // namespace sandbox
