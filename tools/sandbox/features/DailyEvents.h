#pragma once

#include "game.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// An army sent at the target of a daily event ends that event, as the client drops it from its list at once: the
/// target leaves the map, of which a map that looks on it is told, and the town hall's count of events, which the
/// client reckons the next event's time from, goes down with it.
void endDailyEventAt(Realm& realm, int x, int y, proto::Update& update);

}  // namespace sandbox
