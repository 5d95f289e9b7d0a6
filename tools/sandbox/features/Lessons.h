#pragma once

#include "sandbox/Realm.h"

namespace sandbox {

/// Makes the player a brand-new account, made now. Its garrison leaves the third column free, where the defence
/// lesson has a new player put their Pikemen.
void openAccount(Realm& realm);

}  // namespace sandbox
