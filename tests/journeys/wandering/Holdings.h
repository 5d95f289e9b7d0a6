#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "game.pb.h"

#include "sandbox/features/Troops.h"

namespace sandbox {
class Realm;
}  // namespace sandbox

namespace wandering {

/// Gold, wood and ore: the stores of the city.
constexpr cm::Resource kStores[] = {cm::GOLD, cm::WOOD, cm::ORE};

/// What the player owns, as the server's save holds it: the ledger that the checks compare from step to step.
struct Holdings {
    /// By name: "GOLD", "item 5", "troops 5007" (in the reserve, the garrison and every army together).
    std::map<std::string, int64_t> counts;
    /// The type of each item in the bag, by the item's id.
    std::map<int64_t, int64_t> itemTypes;
    /// The new levels whose prizes wait to be taken, by id.
    std::map<int64_t, go::UpdateObject> levelUps;
    std::set<int64_t> letters;
    int64_t clan = 0;
    int role = pb::guild::NOTINGUILD;
    /// The armies away from the garrison, by id: their troops, and whether they are at home.
    std::map<int, sandbox::Troops> armies;
    std::set<int> armiesHome;
    /// What each army carries: "GOLD", "chest 3" (a chest of the camps, by its type).
    std::map<int, std::map<std::string, int64_t>> loot;
    /// The type of each chest that an army carries, by the army and the chest's place in its loot.
    std::map<std::pair<int, int>, int64_t> chests;
    sandbox::Troops reserve;
    int64_t rank = 0;
    /// The daily chest that ten keys have filled, if any.
    int64_t dailyChestKeys = 0;
    /// The new ranks that the player has not been told of yet.
    int64_t ranksUntold = 0;
};

/// The name of a holding in `Holdings::counts`.
std::string holdingOf(cm::ObjectType type, int64_t spec);

Holdings holdingsIn(sandbox::Realm& realm);

/// How much of a holding came between two looks: negative when it fell.
int64_t gainIn(const std::map<std::string, int64_t>& before, const std::map<std::string, int64_t>& after,
               const std::string& name);

/// Whether a letter came between two looks: a raid or a fight writes one.
bool foughtBetween(const Holdings& before, const Holdings& after);
/// What the fights whose reports came between two looks took of the player's troops, by the holding's name.
std::map<std::string, int64_t> fallenBetween(sandbox::Realm& realm, const Holdings& before, const Holdings& after);

}  // namespace wandering
