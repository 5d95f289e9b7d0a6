#pragma once

#include <cstdint>

#include "game.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The one of the world's people whose city stands on global cell (x, y), or null.
cm::Location* personAt(Realm& realm, int x, int y);

/// The garrison that a person of the world keeps in the four columns of their city, which grows with their hall.
pb::army::Army garrisonOf(const cm::Location& person);

/// A person's city as a guest sees it: its buildings, stores, statistics and columns.
go::GuestCity guestCityOf(Realm& realm, const cm::Location& person);

/// What a person keeps of gold, ore or wood, as a guest sees it and as an attack robs it.
std::int64_t storedBy(const cm::Location& person, cm::Resource resource);

/// Whether one of the world's people has announced an attack on the player's city that has not yet struck.
bool isUnderAttack(Realm& realm);

/// The use of hourglasses and diamonds on one of the player's marches, the army id being the request's `spec`.
void speedUpMarch(Realm& realm, const proto::ItemsUse_in& request, proto::Update& update);

/// Unless an army of the player's is already home, that many units of the type wait at home as an army back from a
/// patrol, to be released into the reserve.
void bringPatrolHome(Realm& realm, std::int64_t unitTypeId, std::int64_t count, proto::Update& update);

}  // namespace sandbox
