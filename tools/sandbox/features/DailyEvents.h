#pragma once

#include "game.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// An army sent at the target of a daily event ends that event, as the client drops it from its list at once, and the
/// town hall's count of events, which the client reckons the next event's time from, goes down with it. The target
/// stays on the map for the army to fight.
void endDailyEventAt(Realm& realm, int x, int y, proto::Update& update);

/// Once an army has taken the target of an ended event, or turned back from it, and no other marches on it, the
/// target leaves the map, of which a map that looks on it is told.
void leaveDailyTargetAt(Realm& realm, int x, int y);

}  // namespace sandbox
