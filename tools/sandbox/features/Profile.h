#pragma once

namespace sandbox {

class Realm;

/// Gives a player without an avatar the first default one, and points a default avatar at this run's port.
void refreshAvatar(Realm& realm);

}  // namespace sandbox
