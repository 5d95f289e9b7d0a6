#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include "engine/control/Control.h"
#include "engine/control/Menu.h"
#include "engine/control/TableView.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/wandering/Controls.h"
#include "journeys/wandering/WanderingPlayerJourney.h"
#include "logic/model/Client.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Mail.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"

namespace wandering {
namespace {

using engine::Node;
using engine::Point;

/// Of a hundred steps, so many of each kind; the rest are taps on what the screen offers.
constexpr int kTapsAnywhere = 10;
constexpr int kBacks = 10;
constexpr int kPauses = 12;
constexpr int kRestarts = 3;
/// Of a hundred taps on what the screen offers, so many go to a button of the HUD while the city shows.
constexpr int kHudTaps = 25;
constexpr const char* kHudButtons[] = {"postButton",      "armyButton",  "defenceButton",
                                       "inventoryButton", "questButton", "dailyEventButton",
                                       "mapButton",       "chatButton",  "notificationButton"};
/// Of a hundred taps on what the screen offers, so many may go to a building.
constexpr int kBuildingTaps = 30;
/// Now and then the player puts the phone away for a while, and raids and events come meanwhile.
constexpr int kLongPauseChance = 15;
constexpr int kLongestLongPause = 480;

/// Something that takes touches: a building at its foot, a menu item, a control.
struct Target {
    Point point;
    std::string name;
    bool building = false;
    /// A button or menu item that takes taps now, and so must do something when tapped.
    engine::Node* control = nullptr;
};

/// By node id, and so by age.
using Targets = std::map<uint32_t, Target>;

void collectTargets(const Node& node, Targets& targets) {
    if (!node.isVisible()) {
        return;
    }
    const engine::Rect screen{{}, engine::Director::instance().windowSize()};
    const auto* handler = dynamic_cast<const engine::TouchHandler*>(&node);
    std::optional<Point> target;
    const bool building = dynamic_cast<const CityBuildingView*>(&node) != nullptr;
    if (building) {
        target = node.toWorld({0, 20});
    } else if (dynamic_cast<const engine::TableCell*>(&node) && inItsTable(node)) {
        target = node.worldBoundingBox().center();
    } else if (dynamic_cast<const engine::MenuItem*>(&node) ||
               (handler && engine::TouchDispatcher::instance().priorityOf(handler))) {
        target = node.worldBoundingBox().center();
    }
    if (target && screen.contains(*target)) {
        const auto* control = dynamic_cast<const engine::Control*>(&node);
        const auto* item = dynamic_cast<const engine::MenuItem*>(&node);
        const bool live = (control && control->isEnabled()) || (item && item->isEnabled());
        targets[node.id()] = {*target, nameOf(node), building, live ? const_cast<Node*>(&node) : nullptr};
    }
    for (const Node* child : node.children()) {
        collectTargets(*child, targets);
    }
}

/// The buttons, rows and links, or the buildings too.
std::vector<Target> offered(bool buildings) {
    Targets targets;
    if (const Node* scene = engine::Director::instance().runningScene()) {
        collectTargets(*scene, targets);
    }
    std::vector<Target> list;
    for (auto& [id, target] : targets) {
        if (buildings || !target.building) {
            list.push_back(target);
        }
    }
    return list;
}

}  // namespace

Point WanderingPlayerJourney::anywhere() {
    const engine::Size screen = engine::Director::instance().windowSize();
    return {static_cast<float>(roll(static_cast<int>(screen.width))),
            static_cast<float>(roll(static_cast<int>(screen.height)))};
}

void WanderingPlayerJourney::tap(Point point, const std::string& what) {
    note("tap " + what + " at " + describe(point));
    driver_.tap(point);
    driver_.advance(0.3f);
    if (engine::Keyboard::instance().focus() && roll(2)) {
        note("type");
        driver_.type("Hello there");
    }
}

void WanderingPlayerJourney::tapSomething() {
    if (roll(100) < kTapsAnywhere) {
        tap(anywhere(), "anywhere");
    } else {
        tapOffered();
    }
}

void WanderingPlayerJourney::tapOffered() {
    // From the city the player mostly sets out through the HUD.
    if (roll(100) < kHudTaps) {
        const char* button = kHudButtons[roll(std::size(kHudButtons))];
        if (engine::Node* node = driver_.find(button); node && cityIsIdle()) {
            tap(node->worldBoundingBox().center(), button);
            return;
        }
    }
    // Buildings outnumber the HUD's buttons: most taps go to buttons, rows and links.
    std::vector<Target> targets = offered(roll(100) < kBuildingTaps);
    if (targets.empty()) {
        targets = offered(true);
    }
    if (targets.empty()) {
        tap(anywhere(), "nothing");
        return;
    }
    // Half the taps go to the youngest nodes, which belong to whatever has just opened.
    const size_t choices = roll(2) ? std::min(targets.size(), size_t{4} << roll(5)) : targets.size();
    const Target& target = *std::next(targets.rbegin(), roll(static_cast<int>(choices)));
    if (target.control) {
        tapControl(*target.control, target.name);
    } else {
        tap(target.point, target.name);
    }
}

void WanderingPlayerJourney::tapControl(Node& control, const std::string& name) {
    note("tap " + name + " at " + describe(control.worldBoundingBox().center()));
    // A button may close the view that holds it.
    const engine::Ref<Node> kept(&control);
    const Answer answer(*this);
    try {
        driver_.tap(control);
    } catch (const drive::Failure& failure) {
        // What took the touch instead, for a reader who follows the seed up.
        note(failure.what());
        return;
    }
    driver_.advance(0.3f);
    settle();
    answer.check(control, name);
}

void WanderingPlayerJourney::pressBack() {
    note("back");
    driver_.back();
    driver_.advance(0.5f);
}

void WanderingPlayerJourney::pause() {
    const int seconds = roll(100) < kLongPauseChance ? 60 + roll(kLongestLongPause) : 1 + roll(kLongestPause);
    note("pause " + std::to_string(seconds) + " s");
    // The warning of a raid makes the phone buzz, and the player picks it up.
    const auto warnings = [] { return Client::sharedInstance()->getAttackNotifications().size(); };
    const size_t warned = warnings();
    for (int left = seconds; left > 0 && warnings() <= warned; left -= kPauseFrameSeconds) {
        step(static_cast<float>(std::min(left, kPauseFrameSeconds)));
    }
    if (warnings() > warned) {
        note("the phone buzzed: a raid is on its way");
    }
}

void WanderingPlayerJourney::lieStill(int seconds) {
    // Nothing animates while the phone lies there: the time passes in long frames.
    for (int left = seconds; left > 0; left -= kPauseFrameSeconds) {
        step(static_cast<float>(std::min(left, kPauseFrameSeconds)));
    }
}

void WanderingPlayerJourney::restart() {
    note("restart");
    game_.app().onRestart();
    engine::TouchDispatcher::instance().cancelTouches();
    driver_.wait("LoadingScene");
    awaitCity();
    ++restarts_;
}

void WanderingPlayerJourney::awayFor(int seconds) {
    note("the game ended for " + std::to_string(seconds) + " s");
    const size_t raids = raidLetters();
    // The server goes on meanwhile, a frame's time at a go, as it would while the phone is in a pocket.
    reopenAt(engine::Director::instance().frameSize(), [&] {
        for (int left = seconds; left > 0; left -= kPauseFrameSeconds) {
            server().advance(std::chrono::seconds(std::min(left, kPauseFrameSeconds)));
        }
    });
    ++restarts_;
    raidsWhileDown_ += static_cast<int>(raidLetters() - raids);
}

size_t WanderingPlayerJourney::raidLetters() {
    return server().with([](sandbox::Realm& realm) {
        size_t raids = 0;
        for (const go::Letter& letter : sandbox::inbox(realm)) {
            proto::FightEnd_ntfc_task report;
            raids += letter.lettertype() == go::BATTLE && report.ParseFromString(letter.data()) &&
                     report.role() == pb::fight::DEFENDER && report.targettype() == cm::TT_CITY;
        }
        return raids;
    });
}

int WanderingPlayerJourney::raidsAwaited() const {
    int awaited = 0;
    for (const auto& [where, count] : raidsAwaited_) {
        awaited += count;
    }
    return awaited;
}

void WanderingPlayerJourney::stayInTheGame() {
    if (driver_.shows("AlertBox/Leave the game")) {
        note("stay");
        driver_.tap("AlertBox/No");
        driver_.advance(0.5f);
    }
}

Step WanderingPlayerJourney::choose() {
    if (steps_ == restartAt_ || (restarts_ < kRestarts && roll(100) < 2)) {
        return Step::Restart;
    }
    const int choice = roll(100);
    if (choice < kBacks) {
        return Step::Back;
    }
    if (choice < kBacks + kPauses) {
        return Step::Pause;
    }
    return Step::Tap;
}

}  // namespace wandering
