#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "map_command.pb.h"
#include "static.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// The location id of global cell (x, y), by which the map names what stands there: x in the low 16 bits, y above.
inline constexpr std::int64_t cellId(int x, int y) {
    return x + std::int64_t{y} * 65536;
}

/// The global cell that a location id names.
inline constexpr std::pair<int, int> cellOfId(std::int64_t id) {
    return {static_cast<int>(id % 65536), static_cast<int>(id / 65536)};
}

/// The places that features put on the map for a while, beside those of the sample; the map shows their `locations`.
proto::GetJarData_out& marks(Realm& realm);

/// Whether the player's city may move onto global cell (cx, cy): one of its jar's places for a city, where no city,
/// camp, cave or invader stands.
bool isFreeCityPoint(Realm& realm, int cx, int cy);

/// Puts a camp of that type on the map for a while, on the free open cell nearest global cell (x, y), and gives that
/// cell; nothing when no cell near it is free.
std::optional<std::pair<int, int>> placeMark(Realm& realm, const go::TowerType& type, int x, int y);

/// Tells a map that looks on the place's jar that the place has gone from it, as its jar showed it.
void tellPlaceGone(Realm& realm, cm::Location place);
/// Takes the places that `leaves` picks off the map, and gives those of them that the map showed, as it showed them.
std::vector<cm::Location> unmarkPlaces(Realm& realm, const std::function<bool(const cm::Location&)>& leaves);
/// Tells a map that looks on the places' cells what stands on each now, once a cell: the place gone, or what stands
/// there instead.
void tellWhatStands(Realm& realm, std::vector<cm::Location> places);
/// Tells a map that looks on global cell (cx, cy) what stands there now, as its jar shows it.
void tellPlaceChanged(Realm& realm, int cx, int cy);

/// What stands on global cell (cx, cy) as its jar shows it: a city, a camp, a cave; nothing on a free cell.
std::optional<cm::Location> locationAt(Realm& realm, int cx, int cy);

/// What stands on the cells within `radius` of global cell (x, y), as their jars show it, the nearest first.
std::vector<cm::Location> placesNear(Realm& realm, int x, int y, int radius);

}  // namespace sandbox
