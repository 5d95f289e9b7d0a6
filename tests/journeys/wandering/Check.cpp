#include "journeys/wandering/Check.h"

#include <algorithm>
#include <map>

#include "sandbox/Economy.h"
#include "sandbox/Realm.h"

namespace wandering {
namespace {

/// Filled as the checks' files are loaded, before any test runs.
std::multimap<int, MakeCheck>& registered() {
    static std::multimap<int, MakeCheck> checks;
    return checks;
}

}  // namespace

bool registerCheck(int order, MakeCheck make) {
    registered().emplace(order, make);
    return true;
}

void arrivedWhole(WanderingPlayerJourney& player, const std::string& what, const std::map<std::string, int64_t>& listed,
                  const std::map<std::string, int64_t>& room, const Holdings& before, const Holdings& after) {
    for (const auto& [name, count] : listed) {
        if (name.empty()) {
            continue;
        }
        const int64_t gained = gainIn(before.counts, after.counts, name);
        const int64_t fits = room.contains(name) ? std::min(count, std::max<int64_t>(room.at(name), 0)) : count;
        if (gained < fits) {
            player.fault(what + " lists " + std::to_string(count) + " of " + name + ", and " + std::to_string(gained) +
                         " came");
        }
    }
}

std::map<std::string, int64_t> roomIn(WanderingPlayerJourney& player, const Holdings& before) {
    return player.server().with([&](sandbox::Realm& realm) {
        std::map<std::string, int64_t> room;
        for (const cm::Resource store : kStores) {
            room[cm::Resource_Name(store)] =
                sandbox::capacityOf(realm, store) - before.counts.at(cm::Resource_Name(store));
        }
        return room;
    });
}

std::vector<std::unique_ptr<Check>> makeChecks(WanderingPlayerJourney& player) {
    std::vector<std::unique_ptr<Check>> checks;
    for (const auto& [order, make] : registered()) {
        checks.push_back(make(player));
    }
    return checks;
}

}  // namespace wandering
