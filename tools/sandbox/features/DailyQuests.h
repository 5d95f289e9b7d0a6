#pragma once

#include <cstdint>

#include "static.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

// The day's quest objects: what the target finder's tabs of events, expeditions and adventures offer today. They
// stand on the map until the player has done them or the day turns, and the player hears of every change.

/// Whether the finder's offers of that tab are the day's objects.
bool isDailyTab(int tab);

/// Whether camps of that type are adventures.
bool isAdventureCamp(const go::TowerType& type);

/// When the current day began. Days turn on the clock, as often as the finder's events tab refreshes.
std::int64_t dayStartMs(Realm& realm);

/// How many objects a day brings to that tab: the town hall's daily quests, expeditions or adventures.
int dailyObjectsOf(Realm& realm, int tab);

/// The day's objects that are left, as the player is told of them.
go::UserQuestObject dailyQuestObject(Realm& realm);

/// A won fight against a camp of that type at global cell (x, y) has done the day's object that stands there, if one
/// does. Only the finder's daily tabs leave such camps on the map by the time an army fights there.
void completeDailyObject(Realm& realm, int x, int y, std::int64_t campTypeId);

}  // namespace sandbox
