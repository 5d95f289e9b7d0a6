#pragma once

#include "army.pb.h"
#include "game.pb.h"
#include "morwick.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The clan-fortress event of the hour that `nowMs` falls in: three quarters of fighting in three periods, then a
/// quarter of peace, with the world's fortresses.
pb::morwick::TotalMorwickInfo fortressEvent(Realm& realm);

/// What a login brings of the event: the timetable with the fortresses, and the clan's records of them.
void fillFortressLogin(Realm& realm, proto::Login_out& reply);

/// The target of a march on a room of a fortress that the player has bought and still has provisions for.
pb::army::TargetData fortressTarget(Realm& realm, const pb::army::TargetData& asked);
/// The guards of the room that the target names.
pb::army::Army fortressGuards(Realm& realm, const pb::army::TargetData& target);
/// Takes what a march into a fortress eats out of the player's provisions there, and reports the fortress; refuses a
/// march that needs more than are left.
void feedFortressMarch(Realm& realm, const pb::army::TargetData& target, std::int64_t provisions,
                       proto::Update& update);
/// Keeps the player's fight in a room, puts a won room's drop into the march's loot, and reports the fortress.
cm::FightStatus fortressFought(Realm& realm, pb::army::Army& army, bool won, proto::Update& update);

}  // namespace sandbox
