#pragma once

#include <optional>

#include "map_command.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The places that features put on the map for a while, beside those of the sample; the map shows their `locations`.
proto::GetJarData_out& marks(Realm& realm);

/// Whether the player's city may move onto global cell (cx, cy): one of its jar's places for a city, where no city,
/// camp, cave or invader stands.
bool isFreeCityPoint(Realm& realm, int cx, int cy);

/// What stands on global cell (cx, cy) as its jar shows it: a city, a camp, a cave; nothing on a free cell.
std::optional<cm::Location> locationAt(Realm& realm, int cx, int cy);

}  // namespace sandbox
