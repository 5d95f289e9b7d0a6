/*
 * Answers what stands on each cell of the world map, one jar at a time. giveJar builds a jar
 * afresh for every request out of the cities, the world's sample, the marks of other features and
 * the rolls of the land, and the first source to take a cell keeps it. locationAt and placesNear
 * ask giveJar too, so the server's view of a cell matches what the client was shown. The marks are
 * the one list changed here: placeMark adds to it and unmarkPlaces takes from it. Neither tells
 * the client, so the caller follows up with one of the tell functions.
 */
#include "sandbox/features/Map.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "map_command.pb.h"

#include "sandbox/Handlers.h"
#include "sandbox/features/Land.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

using Cell = std::pair<int, int>;

/// Camps of a zone are of one of three levels, which grow from zone to zone: camp type 910000 + zone x 10 + level.
constexpr std::int64_t kCampTypes = 910000;
constexpr int kCampLevels = 3;
constexpr std::int64_t kCaveType = 1446008;
/// Out of 100 open cells, about this many hold a camp, a cave, or a place for a city.
constexpr std::uint64_t kCampShare = 6;
// Caves take the rolls 0 and 1 and camps the rolls 2 to 7; from 8 up the cell stays empty.
constexpr std::uint64_t kCaveShare = 2;
// Rolled apart from the camps, and in giveJar just for open cells that nothing has taken.
constexpr std::uint64_t kCityPointShare = 30;
/// How far from the cell asked for a camp put on the map for a while may stand.
constexpr int kMarkRadius = 4;
/// An invader grows a level every hour, on the hour.
constexpr std::int64_t kInvaderLevelMs = 3'600'000;

Cell cellOf(const cm::Location& location) {
    return {location.zonex() * kJarCells + location.inzonex(), location.zoney() * kJarCells + location.inzoney()};
}

/// Fills in what follows from the cell: the id, the jar, and the pixel at the cell's centre.
void standOn(cm::Location& location, Cell cell) {
    // The cell must not be negative, as division and remainder would then name a wrong jar. The
    // pixels count from the corner of the jar, not of the world.
    const auto [cx, cy] = cell;
    location.set_id(cellId(cx, cy));
    location.set_zonex(cx / kJarCells);
    location.set_zoney(cy / kJarCells);
    location.set_inzonex(cx % kJarCells);
    location.set_inzoney(cy % kJarCells);
    location.set_xpx(location.inzonex() * kCellPixels + kCellPixels / 2);
    location.set_ypx(location.inzoney() * kCellPixels + kCellPixels / 2);
}

/// The camps that nobody has built, which stand where the land puts them.
std::optional<cm::Location> wildCamp(std::int64_t zoneId, Cell cell) {
    // One roll serves twice: its last two digits choose between cave, camp and nothing, and the
    // digits above them choose the camp's level. isFreeCityPoint rolls the same cell again and
    // must come to the same answer.
    const std::uint64_t roll = landHash(cell.first, cell.second, 3);
    if (roll % 100 >= kCampShare + kCaveShare) {
        return std::nullopt;
    }
    cm::Location camp;
    if (roll % 100 < kCaveShare) {
        camp.set_targettype(cm::TT_CAVE);
        camp.set_citytypeid(kCaveType);
    } else {
        camp.set_targettype(cm::TT_EXT);
        // The zone counts twice, in the tens and in the level. Zone 2 with a roll of 407 gives
        // 910000 + 20 + 2 + 4 % 3 = 910023, so the camps of zone 2 are 910022 to 910024.
        camp.set_citytypeid(kCampTypes + zoneId * 10 + zoneId + static_cast<int>(roll / 100 % kCampLevels));
    }
    standOn(camp, cell);
    return camp;
}

bool inJar(Cell cell, int jarX, int jarY) {
    return cell.first / kJarCells == jarX && cell.second / kJarCells == jarY;
}

Cell cellOf(const cm::TowerLocation& at) {
    return {at.zonex() * kJarCells + at.inzonex(), at.zoney() * kJarCells + at.inzoney()};
}

/// Whether the land keeps an open cell where nothing stands as a place for a city.
bool isCityPlace(Cell cell) {
    return landHash(cell.first, cell.second, 5) % 100 < kCityPointShare;
}

/// The same jar every time: the world's people, the places that the sample names, the camps of the land, and the
/// free places where a city could stand.
void giveJar(Realm& realm, const proto::GetJarData_in& request, proto::GetJarData_out& reply) {
    const int jarX = request.x();
    const int jarY = request.y();
    // The reply then carries the code and no locations, so locationAt and placesNear find nothing
    // beyond the world's edge and need no upper bound of their own.
    if (jarX < 0 || jarY < 0 || jarX >= kWorldJars || jarY >= kWorldJars) {
        reply.set_code(cm::WRONG_TARGET_LOCATION);
        return;
    }
    const std::int64_t zoneId = zoneOfJar(jarX, jarY);
    const std::int64_t backgroundId = backgroundOfJar(jarX, jarY);
    reply.set_tmxdataid(backgroundId);
    go::ZoneJar& jar = *reply.mutable_zonejar();
    jar.set_id(jarX + jarY * kWorldJars);
    jar.set_tmxdataid(backgroundId);
    jar.set_zoneid(zoneId);
    jar.set_tileresourcename(groundOfZone(zoneId));

    // What stands on each cell so far. An entry is not replaced once it is in, so the order of the
    // steps below is the order of precedence: cities, sample places, marks, invaders, then the
    // land's own camps.
    std::map<Cell, cm::Location> taken;
    for (cm::Location& city : citiesInJar(realm, jarX, jarY)) {
        taken.emplace(cellOf(city), std::move(city));
    }
    const auto landmarks = realm.world().sample<proto::GetJarData_out>("map");
    for (cm::Location place : landmarks.locations()) {
        if (const Cell cell = cellOf(place); inJar(cell, jarX, jarY) && !taken.contains(cell)) {
            // The sample is trusted for the jar and the cell within it; the id and the pixels are
            // worked out anew, on a copy.
            standOn(place, cell);
            // A camp that someone holds shows them as they are now.
            if (place.targettype() == cm::TT_EXT && place.userid() > 0) {
                if (const auto holder = profileOf(realm, place.userid())) {
                    *place.mutable_sud_() = *holder;
                    place.set_guildid(holder->guildid());
                }
            }
            taken.emplace(cell, std::move(place));
        }
    }
    // Places that a feature keeps on the map for a while, such as the daily events' targets.
    for (cm::Location place : marks(realm).locations()) {
        if (const Cell cell = cellOf(place); inJar(cell, jarX, jarY) && !taken.contains(cell)) {
            // A stored mark has no id or pixels, so the copy gets them here; without an id it
            // would be dropped further down.
            standOn(place, cell);
            taken.emplace(cell, std::move(place));
        }
    }
    for (pb::invaders::InvaderInstance invader : landmarks.invaders()) {
        cm::TowerLocation& at = *invader.mutable_tower_location_();
        const Cell cell = cellOf(at);
        if (inJar(cell, jarX, jarY) && !taken.contains(cell)) {
            at.set_displayx(at.inzonex() * kCellPixels + kCellPixels / 2);
            at.set_displayy(at.inzoney() * kCellPixels + kCellPixels / 2);
            // The next full hour, strictly after now: at 7,500,000 ms it is (2 + 1) x 3,600,000 =
            // 10,800,000, and at exactly 7,200,000 ms it is 10,800,000 as well.
            invader.set_next_level_timestamp((realm.nowMs() / kInvaderLevelMs + 1) * kInvaderLevelMs);
            *reply.add_invaders() = invader;
            // An empty location holds the cell, so no camp or place for a city lands under the
            // invader. Its id stays 0, which keeps it out of the reply's locations; the client
            // gets the invader from the list of invaders.
            taken.emplace(cell, cm::Location());
        }
    }

    for (int cy = jarY * kJarCells; cy < (jarY + 1) * kJarCells; ++cy) {
        for (int cx = jarX * kJarCells; cx < (jarX + 1) * kJarCells; ++cx) {
            // Places already taken stay in the reply even on a closed cell; the land just adds
            // nothing of its own there.
            if (!isOpenCell(cx, cy)) {
                continue;
            }
            const auto here = taken.find({cx, cy});
            if (here == taken.end()) {
                if (auto camp = wildCamp(zoneId, {cx, cy})) {
                    taken.emplace(Cell{cx, cy}, std::move(*camp));
                    // `here` was looked up before the camp went in and still says the cell is
                    // free, so going on would make a place for a city under the camp.
                    continue;
                }
            }
            // A cell with a city is a city point too, whatever its roll. The test of the id keeps
            // out an invader's empty location, whose target type is just the default.
            const bool city = here != taken.end() && here->second.targettype() == cm::TT_CITY && here->second.id() != 0;
            if (city || (here == taken.end() && isCityPlace({cx, cy}))) {
                go::CityPoint& point = *jar.add_cities();
                // The point is already added when it is counted, so ids run from 1 in each jar,
                // row by row. They are running numbers: a city that comes to or leaves a cell
                // whose roll makes it no city place shifts the ids after it.
                point.set_id(static_cast<int>(jar.cities_size()));
                point.mutable_point()->set_x(cx % kJarCells * kCellPixels + kCellPixels / 2);
                point.mutable_point()->set_y(cy % kJarCells * kCellPixels + kCellPixels / 2);
                point.set_citytypeid(realm.city().citytypeid());
            }
        }
    }
    // Sorted by id, which finds the player's towers quickly and sends the locations row by row,
    // since y is the high part of the id.
    std::map<std::int64_t, cm::Location> byId;
    for (auto& [cell, location] : taken) {
        if (location.id() != 0) {
            byId.emplace(location.id(), std::move(location));
        }
    }
    // A camp that the player has captured shows them as its holder.
    for (const go::Tower& tower : realm.city().owned()) {
        // Done last, so the player replaces any holder that the sample names. An owned tower with
        // no camp in this jar is passed over.
        if (const auto camp = byId.find(tower.id()); camp != byId.end() && camp->second.targettype() == cm::TT_EXT) {
            camp->second.set_userid(realm.user().id());
            *camp->second.mutable_sud_() = realm.profile();
            camp->second.set_guildid(realm.profile().guildid());
        }
    }
    for (auto& [id, location] : byId) {
        *reply.add_locations() = std::move(location);
    }
}

}  // namespace

// The entries carry a type and a cell but no id or pixels, which giveJar fills in on its copies.
proto::GetJarData_out& marks(Realm& realm) {
    return realm.record<proto::GetJarData_out>("mapMarks");
}

bool isFreeCityPoint(Realm& realm, int cx, int cy) {
    const Cell cell{cx, cy};
    const int jarX = cx / kJarCells;
    const int jarY = cy / kJarCells;
    // These checks repeat giveJar's rules without building the jar, so a new source of places
    // there needs a check here as well. The bounds come first, as the zone is asked of a jar that
    // must exist.
    if (cx < 0 || cy < 0 || jarX >= kWorldJars || jarY >= kWorldJars || !isOpenCell(cx, cy) || !isCityPlace(cell) ||
        wildCamp(zoneOfJar(jarX, jarY), cell)) {
        return false;
    }
    const auto cities = citiesInJar(realm, jarX, jarY);
    const auto landmarks = realm.world().sample<proto::GetJarData_out>("map");
    const auto& marked = marks(realm).locations();
    return std::none_of(cities.begin(), cities.end(), [&](const auto& city) { return cellOf(city) == cell; }) &&
           std::none_of(marked.begin(), marked.end(), [&](const auto& place) { return cellOf(place) == cell; }) &&
           std::none_of(landmarks.locations().begin(), landmarks.locations().end(),
                        [&](const auto& place) { return cellOf(place) == cell; }) &&
           std::none_of(landmarks.invaders().begin(), landmarks.invaders().end(),
                        [&](const auto& invader) { return cellOf(invader.tower_location_()) == cell; });
}

std::optional<std::pair<int, int>> placeMark(Realm& realm, const go::TowerType& type, int x, int y) {
    // Searches square rings outward from the cell asked for, 81 cells at most with a radius of 4.
    // Within a ring the lowest y comes first, then the lowest x.
    for (int radius = 0; radius <= kMarkRadius; ++radius) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                // Leaves out the inside of the square, which smaller radii have tried: at radius 1
                // the middle cell is skipped and the eight around it are looked at.
                if (std::max(std::abs(dx), std::abs(dy)) != radius) {
                    continue;
                }
                const int cx = x + dx;
                const int cy = y + dy;
                // locationAt builds a whole jar, so the cheap tests stand before it. It sees
                // earlier marks too, so a second mark asked for at the same spot goes to another
                // cell.
                if (cx < 0 || cy < 0 || !isOpenCell(cx, cy) || locationAt(realm, cx, cy)) {
                    continue;
                }
                cm::Location& camp = *marks(realm).add_locations();
                camp.set_targettype(cm::TT_EXT);
                camp.set_citytypeid(type.id());
                camp.set_zonex(cx / kJarCells);
                camp.set_zoney(cy / kJarCells);
                camp.set_inzonex(cx % kJarCells);
                camp.set_inzoney(cy % kJarCells);
                return std::pair{cx, cy};
            }
        }
    }
    return std::nullopt;
}

void tellPlaceGone(Realm& realm, cm::Location place) {
    // The place may come straight from the marks, without an id, and the client needs the id and
    // pixels of what it is to remove.
    standOn(place, cellOf(place));
    proto::MapLevel2Change_ntfc_task gone;
    *gone.mutable_location() = std::move(place);
    gone.set_type(cm::REMOVE);
    realm.push(proto::MapLevel2Change_ntfc, gone);
}

// `leaves` is asked twice about a place, once to collect and once to erase, so it must answer the
// same both times and must not change the marks.
std::vector<cm::Location> unmarkPlaces(Realm& realm, const std::function<bool(const cm::Location&)>& leaves) {
    auto& places = *marks(realm).mutable_locations();
    std::vector<cm::Location> shown;
    for (const cm::Location& place : places) {
        if (!leaves(place)) {
            continue;
        }
        // Only what the jar showed: a place of the sample or a city may stand on the cell instead.
        const auto [cx, cy] = cellOf(place);
        // A mark that lies under a city or a sample place differs from what the jar shows in its
        // target type or city type. It leaves the list but is not given back, as the map never
        // showed it.
        if (std::optional<cm::Location> there = locationAt(realm, cx, cy);
            there && there->targettype() == place.targettype() && there->citytypeid() == place.citytypeid()) {
            shown.push_back(std::move(*there));
        }
    }
    // Erased after the look at the map, because locationAt would no longer find the marks once
    // they are gone.
    places.erase(std::remove_if(places.begin(), places.end(), leaves), places.end());
    return shown;
}

void tellWhatStands(Realm& realm, std::vector<cm::Location> places) {
    std::set<Cell> told;
    for (cm::Location& place : places) {
        const auto [cx, cy] = cellOf(place);
        // Two marks may share a cell and come back twice from unmarkPlaces; the first one speaks
        // for the cell.
        if (!told.insert({cx, cy}).second) {
            continue;
        }
        // Call this after the marks have been taken off, since it reads the map as it is now.
        // Whatever a mark had covered, such as a camp of the land, then shows up as a change and
        // not as a removal.
        if (locationAt(realm, cx, cy)) {
            tellPlaceChanged(realm, cx, cy);
        } else {
            tellPlaceGone(realm, std::move(place));
        }
    }
}

void tellPlaceChanged(Realm& realm, int cx, int cy) {
    // An empty cell sends nothing; a place that has gone needs tellPlaceGone.
    if (std::optional<cm::Location> place = locationAt(realm, cx, cy)) {
        proto::MapLevel2Change_ntfc_task changed;
        *changed.mutable_location() = std::move(*place);
        changed.set_type(cm::CHANGE);
        realm.push(proto::MapLevel2Change_ntfc, changed);
    }
}

std::optional<cm::Location> locationAt(Realm& realm, int cx, int cy) {
    if (cx < 0 || cy < 0) {
        return std::nullopt;
    }
    proto::GetJarData_in request;
    request.set_x(cx / kJarCells);
    request.set_y(cy / kJarCells);
    proto::GetJarData_out jar;
    // Builds the whole jar for one cell, so that holders and precedence come out as the client
    // sees them. In a loop over many cells placesNear is cheaper, as it builds each jar once.
    giveJar(realm, request, jar);
    for (const cm::Location& location : jar.locations()) {
        if (cellOf(location) == Cell{cx, cy}) {
            return location;
        }
    }
    return std::nullopt;
}

std::vector<cm::Location> placesNear(Realm& realm, int x, int y, int radius) {
    std::vector<cm::Location> near;
    const int lowX = std::max(0, x - radius);
    const int lowY = std::max(0, y - radius);
    // The low edge is cut off at 0, while jars past the high edge come back empty from giveJar.
    for (int jarY = lowY / kJarCells; jarY <= (y + radius) / kJarCells; ++jarY) {
        for (int jarX = lowX / kJarCells; jarX <= (x + radius) / kJarCells; ++jarX) {
            proto::GetJarData_in request;
            request.set_x(jarX);
            request.set_y(jarY);
            proto::GetJarData_out jar;
            giveJar(realm, request, jar);
            for (const cm::Location& location : jar.locations()) {
                const auto [cx, cy] = cellOf(location);
                // The distance is the larger of the two offsets, so the radius spans a square: at
                // radius 2 a place at offset (2, 2) is still in.
                if (std::max(std::abs(cx - x), std::abs(cy - y)) <= radius) {
                    near.push_back(location);
                }
            }
        }
    }
    const auto distance = [x, y](const cm::Location& location) {
        const auto [cx, cy] = cellOf(location);
        return std::max(std::abs(cx - x), std::abs(cy - y));
    };
    // Places equally far keep the order in which they were found, by jar and then by id, so the
    // same map gives the same list.
    std::stable_sort(near.begin(), near.end(),
                     [&](const cm::Location& a, const cm::Location& b) { return distance(a) < distance(b); });
    return near;
}

void addMap(Handlers& handlers) {
    handlers.on(giveJar);
}

}  // namespace sandbox
