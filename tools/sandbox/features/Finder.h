#pragma once

#include "sandbox/Realm.h"

namespace sandbox {

/// Takes the target finder's offer of that tab on global cell (x, y) away, as one that has been used.
void forgetFinderTarget(Realm& realm, int tab, int x, int y);

}  // namespace sandbox
