#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "journeys/wandering/Holdings.h"
#include "journeys/wandering/WanderingPlayerJourney.h"

namespace wandering {

/// One step of the walk, as the checks see it once it is over.
struct StepTaken {
    Step step;
    const Holdings& before;
    const Holdings& after;
    /// The ids of the requests that the step sent.
    const std::vector<int>& sent;
    /// The amounts that the screen showed before the step, and before each tap of an errand.
    const std::set<int64_t>& read;
    /// How many messages had floated over the screen before the step.
    size_t toldBefore;
    /// The amounts that the screen said, before the step and before each tap of an errand, the stores had no room
    /// for.
    const std::set<int64_t>& lossesRead;
};

/// Something that the wandering player sees to after every step. A check registers itself in its own file, with
/// `registerCheck`, and so adding one touches no other file.
class Check {
public:
    explicit Check(WanderingPlayerJourney& player) : player_(player) {}
    virtual ~Check() = default;

    /// Once the city is entered, with what the save held before the login and holds now.
    virtual void start(const Holdings& /*beforeLogin*/, const Holdings& /*now*/) {}
    /// In the middle of a step, when the player looks at the screen for a while.
    virtual void look() {}
    /// Before a tap of an errand, as the player reads the screen.
    virtual void reading() {}
    virtual void after(const StepTaken& step) = 0;
    /// How far the walk reached, for a reader who follows a seed up.
    virtual void tell(std::ostream& /*out*/) const {}

protected:
    WanderingPlayerJourney& player_;
};

using MakeCheck = std::unique_ptr<Check> (*)(WanderingPlayerJourney&);

/// Adds a check to every walk; the checks run by their order, the lowest first. Meant for a static of the check's own
/// file: `const bool registered = registerCheck<LogCheck>(100);`.
bool registerCheck(int order, MakeCheck make);
template <class Kind>
bool registerCheck(int order) {
    return registerCheck(
        order, [](WanderingPlayerJourney& player) -> std::unique_ptr<Check> { return std::make_unique<Kind>(player); });
}

/// Each thing listed arrived in full, but for gold, ore or wood of which the game told the player, before or when it
/// happened, that so much was lost: `lost` holds those amounts. What falls short by a price in `paid`, which the
/// screen showed before the step, went on that price in the same step.
void arrivedWhole(WanderingPlayerJourney& player, const std::string& what, const std::map<std::string, int64_t>& listed,
                  const std::set<int64_t>& lost, const Holdings& before, const Holdings& after,
                  const std::set<int64_t>& paid = {});
/// The amounts of which the game told in the step that the stores had no room for them: on the screen before, or in
/// a message since.
std::set<int64_t> lossesTold(const WanderingPlayerJourney& player, const StepTaken& taken);

/// Every check registered, by its order.
std::vector<std::unique_ptr<Check>> makeChecks(WanderingPlayerJourney& player);

}  // namespace wandering
