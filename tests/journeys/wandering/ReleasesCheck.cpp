/*
 * Matches the release requests that reached the server during a step with the holdings before and
 * after it. An army still held needs an alert or a popup on the screen to explain it; for one that
 * is gone, the reserve must have grown by its troops, type by type.
 */
#include <string>

#include "journeys/wandering/Check.h"

namespace wandering {
namespace {

/// An army at home that the player releases joins the reserve, or the refusal shows.
class ReleasesCheck : public Check {
public:
    using Check::Check;

    void start(const Holdings& /*beforeLogin*/, const Holdings& /*now*/) override {
        // Asking once and dropping the answer marks earlier requests as seen, so the first step is
        // judged by its own alone.
        player_.newRequests<proto::ArmyRelease_in>();
    }

    void after(const StepTaken& taken) override { check(taken.before, taken.after); }

private:
    void check(const Holdings& before, const Holdings& after) {
        for (const auto& request : player_.newRequests<proto::ArmyRelease_in>()) {
            const int id = request.armyid();
            if (!before.armiesHome.contains(id)) {
                continue;
            }
            if (after.armies.contains(id)) {
                if (!player_.driver_.shows("AlertBox") && !player_.driver_.shows("PopupMessageView")) {
                    player_.fault("army " + std::to_string(id) + " was not released, and nothing says why\n" +
                                  player_.driver_.dump());
                }
                continue;
            }
            // The lookup throws for an unknown id, so an army in armiesHome must be in armies too.
            for (const auto& [type, count] : before.armies.at(id)) {
                const auto had = before.reserve.find(type);
                const auto has = after.reserve.find(type);
                // A type missing from the reserve counts as zero: 20 troops of a new type gain 20.
                const int64_t gained =
                    (has == after.reserve.end() ? 0 : has->second) - (had == before.reserve.end() ? 0 : had->second);
                if (gained < count) {
                    player_.fault("army " + std::to_string(id) + " was released, and of its " + std::to_string(count) +
                                  " troops of type " + std::to_string(type) + " only " + std::to_string(gained) +
                                  " reached the reserve");
                }
            }
        }
    }
};

const bool registered = registerCheck<ReleasesCheck>(60);

}  // namespace
}  // namespace wandering
