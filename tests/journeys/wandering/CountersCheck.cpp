/*
 * Compares the running resource panel's labels and add buttons with the sandbox's amounts and
 * capacities after each step. A difference is not a fault at once: after keeps running frames and
 * comparing again until the two agree or the refresh time is up. The text that difference returns
 * serves as both the test and the fault's message, so empty means agreement.
 */
#include <functional>
#include <string>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "journeys/wandering/Check.h"
#include "logic/core/Formats.h"
#include "sandbox/Economy.h"
#include "sandbox/Realm.h"
#include "screens/hud/ResourceBar.h"
#include "screens/hud/ResourcePanelView.h"

namespace wandering {
namespace {

constexpr cm::Resource kCounted[] = {cm::DIAMOND, cm::GOLD, cm::ORE, cm::WOOD};
/// The panel reads the amounts once a second, and a counter then runs for half a second.
constexpr float kRefreshSeconds = 1.6f;
constexpr float kFrameSeconds = 1.0f / 30;

// Searches depth first, a node before its children, and returns the first of the type that also
// matches, or null.
template <class Kind>
Kind* findUnder(engine::Node& node, const std::function<bool(Kind&)>& matches) {
    if (auto* found = dynamic_cast<Kind*>(&node); found && matches(*found)) {
        return found;
    }
    for (const auto& child : node.children()) {
        if (Kind* found = findUnder<Kind>(*child, matches)) {
            return found;
        }
    }
    return nullptr;
}

template <class Kind>
Kind* named(engine::Node& node, const std::string& name) {
    return findUnder<Kind>(node, [&](Kind& each) { return each.name() == name; });
}

/// Each counter of the HUD shows what the sandbox holds, and offers more exactly while the store has room, whatever
/// changed the amount or the capacity.
class CountersCheck : public Check {
public:
    using Check::Check;

    void after(const StepTaken& /*taken*/) override {
        std::string differs = difference();
        // A refresh up to 1 s away plus a run of 0.5 s takes 1.5 s, which the limit of 1.6 s
        // covers in about 48 frames. Counters that already agree cost no frame. The frames move
        // the game on too, so the sandbox is read afresh each time.
        for (float waited = 0; !differs.empty() && waited < kRefreshSeconds; waited += kFrameSeconds) {
            player_.step(kFrameSeconds);
            differs = difference();
        }
        if (!differs.empty()) {
            player_.fault(differs);
        }
    }

private:
    /// What the counters of the screen's panel show otherwise than the sandbox holds; empty without a panel.
    std::string difference() {
        engine::Node* scene = engine::Director::instance().runningScene();
        ResourcePanelView* panel =
            scene ? findUnder<ResourcePanelView>(*scene, [](ResourcePanelView& each) { return each.isRunning(); })
                  : nullptr;
        // A screen without a running panel has nothing to compare, so it passes.
        if (!panel) {
            return {};
        }
        std::string differs;
        for (const cm::Resource resource : kCounted) {
            ResourceBar* bar = panel->getResourceBar(resource);
            engine::Label* label = bar ? named<engine::Label>(*bar, "amountLabel") : nullptr;
            engine::Button* add = bar ? named<engine::Button>(*bar, "addButton") : nullptr;
            // A missing part counts as a difference, so it is waited for like a wrong figure and
            // becomes a fault if it stays missing.
            if (!label || !add) {
                differs += "the counter of " + cm::Resource_Name(resource) + " has no amount or no button; ";
                continue;
            }
            const auto [held, capacity] = player_.server().with([&](sandbox::Realm& realm) {
                return std::pair{sandbox::amountOf(realm, resource), sandbox::capacityOf(realm, resource)};
            });
            // A store that is exactly full has no room, nor has one above its capacity: 1000 of
            // 1000 and 1200 of 1000 both require the add button to be hidden.
            const bool room = held < capacity;
            // The label is compared as formatted text, so a change in how amounts are written must
            // go through makeMoneyFormatString to keep this passing.
            if (label->text() != GraphicUtils::makeMoneyFormatString(held) || add->isVisible() != room) {
                differs += "the counter of " + cm::Resource_Name(resource) + " shows " + label->text() +
                           (add->isVisible() ? " and offers more" : " and offers no more") + ", the sandbox holds " +
                           std::to_string(held) + (room ? " with room for more; " : ", all it can; ");
            }
        }
        return differs;
    }
};

const bool registered = registerCheck<CountersCheck>(95);

}  // namespace
}  // namespace wandering
