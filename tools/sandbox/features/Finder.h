#pragma once

#include "map_command.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// What the target finder offers now, on every tab.
const google::protobuf::RepeatedPtrField<go::NextTarget>& finderOffers(Realm& realm);

/// Gives the tab a fresh set of offers, as a paid search does.
void renewFinderTab(Realm& realm, int tab);

/// Takes the target finder's offer of that tab on global cell (x, y) away, as one that has been used.
void forgetFinderTarget(Realm& realm, int tab, int x, int y);

}  // namespace sandbox
