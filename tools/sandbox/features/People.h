#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common.pb.h"
#include "guild.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

class Handlers;

/// Map cells are 400 background pixels square, and a jar is 10 x 10 cells.
inline constexpr int kCellPixels = 400;
inline constexpr int kJarCells = 10;

/// Whether a city, a camp or a cave may stand on the cell at global cell (cx, cy). Locations stand at the centre of
/// their cell, and the land keeps its woods, rocks and water off open cells.
inline bool isOpenCell(int cx, int cy) {
    return (cx * 7 + cy * 3) % 5 != 3;
}

/// The world's other people, each as the location of their city with their profile in `sud_`, as they stand now.
/// It starts as the world's sample "people" and is saved with the player, so what people do lasts.
cm::LocationList& people(Realm& realm);

/// Whether the sample keeps the person away, with a last login of 0: they neither play nor talk.
inline bool staysAway(const cm::ShortUserData& person) {
    return person.has_lastlogintimems() && person.lastlogintimems() == 0;
}
/// The clans of the world. Each lists its own members, and only there is it said who belongs to which.
pb::guild::GuildList& clans(Realm& realm);

/// The profile of the player or of one of the world's people as others see it: the address of the avatar, the hall
/// level and the clan filled in. Nothing for an id that names nobody.
std::optional<cm::ShortUserData> profileOf(Realm& realm, std::int64_t userId);
/// The clan whose members list the player or the person, as their profile names it; 0 for none.
std::int64_t clanIdOf(Realm& realm, std::int64_t userId);
/// Everyone's profile, the player's last.
std::vector<cm::ShortUserData> everyone(Realm& realm);

/// A clan as others see it: its members with their profiles, its head, strength and size. Nothing for an unknown id.
std::optional<pb::guild::Guild> clanOf(Realm& realm, std::int64_t clanId);

/// The cities that stand in jar (jarX, jarY), the player's own among them, as the map shows them.
std::vector<cm::Location> citiesInJar(Realm& realm, int jarX, int jarY);

/// Something that each of the world's people does by themselves as time passes. It runs for every person on every tick,
/// compares what it keeps in the person's record, or in a record of its own, with `realm.nowMs()`, and acts when
/// the time has come; whatever the player should see at once it pushes.
using Act = std::function<void(Realm& realm, cm::Location& person)>;
void addAct(Handlers& handlers, Act act);

}  // namespace sandbox
