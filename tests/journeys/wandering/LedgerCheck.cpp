#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "journeys/wandering/Check.h"
#include "sandbox/Realm.h"

namespace wandering {
namespace {

/// Every change that the player's own step made to what he owns is one that the game showed him in amount: a price
/// on the screen before he agreed, or a gain that it lists before or tells of after.
class LedgerCheck : public Check {
public:
    using Check::Check;

    void after(const StepTaken& taken) override {
        if (taken.step == Step::Pause || taken.step == Step::Restart || taken.sent.empty()) {
            return;
        }
        const Holdings& before = taken.before;
        const Holdings& after = taken.after;
        const std::set<int64_t>& shownBefore = taken.read;
        const size_t toldBefore = taken.toldBefore;
        const bool fought = foughtBetween(before, after);
        std::set<int64_t> told = figuresShown();
        std::set<int64_t> floated;
        for (size_t i = toldBefore; i < player_.toasts().size(); ++i) {
            for (const int64_t figure : figuresIn(player_.toasts().texts()[i])) {
                told.insert(figure);
                floated.insert(figure);
            }
        }
        // A price paid and a gain of the same kind that a message told of in the one step: the tap at a building's
        // foot that caught a passer-by's purse on its way.
        const auto paidLessAGain = [&](int64_t fall) {
            return std::ranges::any_of(shownBefore,
                                       [&](int64_t price) { return price > fall && floated.contains(price - fall); });
        };
        // A gain of troops in a step in which a fight took some of them: the training ended while a raid was held off.
        const std::map<std::string, int64_t> fallen =
            fought ? player_.server().with([&](sandbox::Realm& realm) { return fallenBetween(realm, before, after); })
                   : std::map<std::string, int64_t>{};
        std::set<std::string> names;
        for (const auto* counts : {&before.counts, &after.counts}) {
            for (const auto& [name, count] : *counts) {
                names.insert(name);
            }
        }
        for (const std::string& name : names) {
            const auto had = before.counts.find(name);
            const auto has = after.counts.find(name);
            const int64_t change =
                (has == after.counts.end() ? 0 : has->second) - (had == before.counts.end() ? 0 : had->second);
            if (change < 0 && !fought && !amongOrSumOfTwo(shownBefore, -change) && !paidLessAGain(-change)) {
                player_.fault(name + " fell by " + std::to_string(-change) +
                              ", a price that the screen did not show before");
            } else if (change > 0 && !amongOrSumOfTwo(shownBefore, change) && !amongOrSumOfTwo(told, change) &&
                       !(fallen.contains(name) && amongOrSumOfTwo(shownBefore, change + fallen.at(name)))) {
                player_.fault(name + " rose by " + std::to_string(change) + ", which the game neither listed nor told");
            }
        }
    }
};

const bool registered = registerCheck<LedgerCheck>(10);

}  // namespace
}  // namespace wandering
