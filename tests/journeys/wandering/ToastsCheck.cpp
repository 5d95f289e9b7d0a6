#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game.pb.h"

#include "journeys/wandering/Check.h"
#include "journeys/wandering/Screen.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace wandering {
namespace {

/// The name of an item or a troop as a message gives it, or nothing for a holding that a message gives by amount only.
std::string nameIn(const std::string& holding) {
    const auto idAfter = [&](const std::string& prefix) { return std::stoll(holding.substr(prefix.size())); };
    const StaticData& data = StaticData::current();
    if (holding.starts_with("item ")) {
        if (const auto* type = StaticData::find(data.getItemTypeMap(), idAfter("item "))) {
            return locString(TextId{type->titleid()});
        }
    } else if (holding.starts_with("troops ")) {
        if (const auto* type = StaticData::find(data.getUnitTypes(), idAfter("troops "))) {
            return locString(TextId{type->titleid()});
        }
    }
    return {};
}

/// A step whose messages tell what came tells all of it: every holding that rose by the step is named in them with
/// its amount. What a purchase or a code brings is told whole by its messages, whatever its card listed before, and
/// is told even where nothing else is; other gains of a step may have been listed on the screen before the player
/// agreed.
class ToastsCheck : public Check {
public:
    using Check::Check;

    void after(const StepTaken& taken) override {
        if (taken.step == Step::Pause || taken.step == Step::Restart || foughtBetween(taken.before, taken.after)) {
            return;
        }
        const std::vector<std::string>& texts = player_.toasts().texts();
        std::vector<std::string> received;
        std::set<int64_t> figures;
        for (size_t i = std::min(taken.toldBefore, texts.size()); i < texts.size(); ++i) {
            if (texts[i].starts_with("Received")) {
                received.push_back(texts[i]);
                for (const int64_t figure : figuresIn(texts[i])) {
                    figures.insert(figure);
                }
            }
        }
        const bool bought = std::ranges::any_of(
            taken.sent, [](int id) { return id == proto::ConfirmPayment || id == proto::UsePromoCode; });
        if (received.empty() && !bought) {
            return;
        }
        // A new rank's window pays the prizes that it lists as it opens.
        if (std::ranges::find(taken.sent, proto::ConfirmNextRankReceived) != taken.sent.end()) {
            if (const engine::Node* rank = player_.driver_.find("NewRankView")) {
                for (const int64_t figure : figuresIn(textsUnder(*rank))) {
                    figures.insert(figure);
                }
            }
        }
        for (const auto& [holding, count] : taken.after.counts) {
            const int64_t gained = gainIn(taken.before.counts, taken.after.counts, holding);
            if (gained <= 0 || amongOrSumOfTwo(figures, gained) || namedAsOne(received, holding, gained) ||
                (!bought && amongOrSumOfTwo(taken.read, gained))) {
                continue;
            }
            std::string told;
            for (const std::string& text : received) {
                told += " \"" + text + "\"";
            }
            player_.fault(holding + " rose by " + std::to_string(gained) + ", which the messages of the step," + told +
                          ", do not name");
        }
    }

private:
    /// A single item is told by its name alone: "Received: Builder's Hourglass".
    static bool namedAsOne(const std::vector<std::string>& received, const std::string& holding, int64_t gained) {
        const std::string name = nameIn(holding);
        return gained == 1 && !name.empty() &&
               std::ranges::any_of(received, [&](const std::string& text) { return text.find(name) != text.npos; });
    }
};

const bool registered = registerCheck<ToastsCheck>(25);

}  // namespace
}  // namespace wandering
