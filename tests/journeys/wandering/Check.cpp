/*
 * Keeps the register of check factories and the helpers that compare what a step should have
 * brought with what came. registerCheck fills the register; makeChecks later walks it to build one
 * set of checks for a player. lossesTold gathers the amounts that arrivedWhole then accepts as a
 * shortfall.
 */
#include "journeys/wandering/Check.h"

#include <algorithm>
#include <map>

#include "journeys/wandering/Screen.h"

namespace wandering {
namespace {

/// Filled as the checks' files are loaded, before any test runs.
std::multimap<int, MakeCheck>& registered() {
    // A static inside the function is built on the first call, so a registration works whichever
    // file's statics are initialised first.
    static std::multimap<int, MakeCheck> checks;
    return checks;
}

}  // namespace

bool registerCheck(int order, MakeCheck make) {
    registered().emplace(order, make);
    return true;
}

void arrivedWhole(WanderingPlayerJourney& player, const std::string& what, const std::map<std::string, int64_t>& listed,
                  const std::set<int64_t>& lost, const Holdings& before, const Holdings& after,
                  const std::set<int64_t>& paid) {
    for (const auto& entry : listed) {
        const std::string& name = entry.first;
        const int64_t count = entry.second;
        if (name.empty()) {
            continue;
        }
        const int64_t gained = gainIn(before.counts, after.counts, name);
        const bool stored =
            std::ranges::any_of(kStores, [&](cm::Resource store) { return cm::Resource_Name(store) == name; });
        // The shortfall must match a told figure exactly: 100 listed and 60 gained needs 40 in
        // lost. A negative gain counts as none there, but stays in the price test: 100 listed and
        // 200 fewer held matches a price of 300.
        if (gained < count && !(stored && lost.contains(count - std::max<int64_t>(gained, 0))) &&
            !paid.contains(count - gained)) {
            player.fault(what + " lists " + std::to_string(count) + " of " + name + ", and " + std::to_string(gained) +
                         " came, with no word of the rest");
        }
    }
}

std::set<int64_t> lossesTold(const WanderingPlayerJourney& player, const StepTaken& taken) {
    std::set<int64_t> lost = taken.lossesRead;
    const std::vector<std::string>& texts = player.toasts().texts();
    for (size_t i = std::min(taken.toldBefore, texts.size()); i < texts.size(); ++i) {
        for (const int64_t figure : lossesIn(texts[i])) {
            lost.insert(figure);
        }
    }
    return lost;
}

std::vector<std::unique_ptr<Check>> makeChecks(WanderingPlayerJourney& player) {
    std::vector<std::unique_ptr<Check>> checks;
    for (const auto& [order, make] : registered()) {
        checks.push_back(make(player));
    }
    return checks;
}

}  // namespace wandering
