/*
 * Compares the holdings around each request to open an army's chest with the fixed resource
 * amounts that the chest's drop lists. Both the login and each later step go through check, which
 * finds the chest in the earlier holdings, looks up its drop in the sandbox's data and adds up
 * what the stores and the army's loot gained.
 */
#include <map>
#include <string>

#include "journeys/wandering/Check.h"
#include "sandbox/Realm.h"

namespace wandering {
namespace {

/// A chest that an army brought home gives what its drop lists: into the stores, or, beyond their room, into the
/// army's loot for the release to bring in.
class ChestsCheck : public Check {
public:
    using Check::Check;

    void start(const Holdings& beforeLogin, const Holdings& now) override { check(beforeLogin, now); }

    void after(const StepTaken& taken) override { check(taken.before, taken.after); }

private:
    void check(const Holdings& before, const Holdings& after) {
        for (const auto& request : player_.newRequests<proto::ArmyGetDropItem_in>()) {
            // The earlier holdings are searched, by army and index, because they still name the
            // chest that the request was to open. A request that matches none, or one made while
            // an alert shows, is passed over.
            const auto chest = before.chests.find({request.armyid(), request.index()});
            if (chest == before.chests.end() || player_.driver_.shows("AlertBox")) {
                continue;
            }
            std::map<std::string, int64_t> listed;
            player_.server().with([&](sandbox::Realm& realm) {
                const auto& data = realm.world().data;
                const auto box =
                    std::ranges::find_if(data.dropbox(), [&](const auto& each) { return each.id() == chest->second; });
                const auto drop = std::ranges::find_if(data.drop(), [&](const auto& each) {
                    return box != data.dropbox().end() && each.id() == box->dropid();
                });
                for (const go::DropLine& line : drop == data.drop().end() ? go::Drop().lines() : drop->lines()) {
                    // Only a line with equal bounds names one amount to expect; one of 50 to 100
                    // is left out. Lines for the same resource add up, so two of 100 gold expect
                    // 200.
                    if (line.droptype() == cm::OT_RESOURCE && line.mindropvalue() == line.maxdropvalue()) {
                        listed[holdingOf(cm::OT_RESOURCE, line.dropspec())] += line.maxdropvalue();
                    }
                }
            });
            // An army without loot, or without that entry, counts as carrying 0. The result tests
            // loot first, so the empty iterator is never compared.
            const auto carried = [](const Holdings& held, int army, const std::string& name) {
                const auto loot = held.loot.find(army);
                const auto entry = loot == held.loot.end() ? decltype(loot->second.end()){} : loot->second.find(name);
                return loot != held.loot.end() && entry != loot->second.end() ? entry->second : 0;
            };
            const std::string what =
                "the chest " + std::to_string(chest->second) + " of army " + std::to_string(request.armyid());
            if (carried(after, request.armyid(), "chest " + std::to_string(chest->second)) >=
                carried(before, request.armyid(), "chest " + std::to_string(chest->second))) {
                player_.fault(what + " was opened and is still carried");
            }
            for (const auto& [name, count] : listed) {
                const int64_t stored = after.counts.at(name) - before.counts.at(name);
                const int64_t kept = carried(after, request.armyid(), name) - carried(before, request.armyid(), name);
                // The sum must match exactly, so too much is a fault as well as too little: of 500
                // listed, 300 in the stores and 200 in the loot pass. The lookups with at throw
                // when counts has no entry for the name.
                if (stored + kept != count) {
                    player_.fault(what + " lists " + std::to_string(count) + " of " + name + ", and the stores took " +
                                  std::to_string(stored) + " and the army kept " + std::to_string(kept));
                }
            }
            player_.taken(what);
        }
    }
};

const bool registered = registerCheck<ChestsCheck>(30);

}  // namespace
}  // namespace wandering
