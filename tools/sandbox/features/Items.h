#pragma once

#include "sandbox/Realm.h"

namespace sandbox {

/// Spends one piece of a held item whose type runs that command, and reports it; refuses any other.
void spendItem(Realm& realm, int itemId, go::ItemCommandIds command, proto::Update& update);
/// Adds pieces to a stack of the type, or makes new items, and reports them.
void gainItem(Realm& realm, std::int64_t itemTypeId, int count, proto::Update& update);

}  // namespace sandbox
