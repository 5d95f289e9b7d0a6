#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <typeindex>

#include <cxxabi.h>

#include "engine/control/Menu.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/CityStateEntries.h"
#include "journeys/Openings.h"
#include "logic/content/ContentManager.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/model/window/WindowState.h"
#include "logic/rules/LocString.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/startup/LoadingView.h"
#include "support/JourneyTest.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define VORN_TELLS_ON_SANITIZER_DEATH 1
#endif
#endif

namespace {

using engine::Node;
using engine::Point;

constexpr int kInputsBetweenChecks = 100;
constexpr int kInputsBetweenLooks = 5;
constexpr int kMostEscapeInputs = 1000;
/// Over a window that does not hear the back key it brings up an alert, and both take taps to close.
constexpr int kEscapeInputsPerBackKey = 8;
constexpr size_t kTrailLength = 40;
constexpr size_t kWayBackLength = 16;
constexpr int kHourglass = 5;

unsigned setting(const char* variable, unsigned fallback) {
    const char* value = std::getenv(variable);
    return value ? std::stoul(value) : fallback;
}

engine::Rect screen() {
    return {{}, engine::Director::instance().windowSize()};
}

std::string describe(Point point) {
    return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
}

/// The last inputs, told with the seed when the play fails, crashes or hangs.
class Trail {
public:
    static Trail& instance() {
        static Trail trail;
        return trail;
    }

    void start(unsigned seed, unsigned inputs, unsigned hangSeconds) {
        seed_ = seed;
        inputs_ = inputs;
        hangSeconds_ = hangSeconds;
        note("start");
        std::signal(SIGABRT, [](int) { Trail::instance().tellOnce("Aborted"); });
#ifdef VORN_TELLS_ON_SANITIZER_DEATH
        __sanitizer_set_death_callback([] { Trail::instance().tellOnce("Crashed"); });
#endif
        watchdog_ = std::thread([this] { watch(); });
    }

    void stop() {
        stopping_ = true;
        if (watchdog_.joinable()) {
            watchdog_.join();
        }
    }

    /// A played input. It starts a new way back to the city.
    void note(std::string input) {
        const std::scoped_lock lock(mutex_);
        keep(last_, std::move(input), kTrailLength);
        wayBack_.clear();
    }

    /// An input on the way back to the city, which keeps only the last few of its own.
    void noteOnTheWayBack(std::string input) {
        const std::scoped_lock lock(mutex_);
        keep(wayBack_, std::move(input), kWayBackLength);
    }

    void setPlayed(unsigned played) {
        played_ = played;
    }

    std::string tell() const {
        const std::scoped_lock lock(mutex_);
        std::string out = "VORN_PLAY_SEED=" + std::to_string(seed_) + " VORN_PLAY_INPUTS=" + std::to_string(inputs_) +
                          ", after " + std::to_string(played_) + " inputs; the last ones:\n";
        for (const std::string& input : last_) {
            out += "  " + input + "\n";
        }
        if (!wayBack_.empty()) {
            out += "and the last on the way back to the city:\n";
            for (const std::string& input : wayBack_) {
                out += "  " + input + "\n";
            }
        }
        return out;
    }

private:
    using Clock = std::chrono::steady_clock;

    ~Trail() {
        stop();
    }

    void keep(std::deque<std::string>& trail, std::string input, size_t length) {
        trail.push_back(std::move(input));
        if (trail.size() > length) {
            trail.pop_front();
        }
        lastInputAt_ = Clock::now().time_since_epoch().count();
    }

    void tellOnce(const char* what) {
        if (!told_.exchange(true)) {
            std::cerr << what << " at " << tell() << std::flush;
        }
    }

    /// A frame that never ends, or a wait that never gives up, takes no more inputs.
    void watch() {
        while (!stopping_) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const auto since = Clock::now() - Clock::time_point(Clock::duration(lastInputAt_.load()));
            if (since > std::chrono::seconds(hangSeconds_)) {
                tellOnce("Hung");
                std::_Exit(EXIT_FAILURE);
            }
        }
    }

    mutable std::mutex mutex_;
    std::deque<std::string> last_;
    std::deque<std::string> wayBack_;
    unsigned seed_ = 0;
    unsigned inputs_ = 0;
    unsigned hangSeconds_ = 0;
    std::atomic<unsigned> played_ = 0;
    std::atomic<Clock::rep> lastInputAt_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> told_ = false;
    std::thread watchdog_;
};

/// A way from the idle city to a window, and what is to be seen then.
struct Opener {
    std::string shows;
    std::function<void()> open;
};

/// Windows of the framework that neither a city state nor an opening leads to.
struct FrameworkWindow {
    WindowState::Type type;
    const char* shows;
    int64_t id = 0;
};

const FrameworkWindow kMoreWindows[] = {
    {WindowState::NOTIFICATION, "NotificationWindow"},
    {WindowState::INVENTORY_INFO, "InventoryInfoWindow", kHourglass},
    {WindowState::TELEPORT, "TeleportCoordinatesWindow"},
};

/// Every window that a player can open from the city, each once, and the world map.
std::vector<Opener> everyOpener() {
    std::vector<Opener> openers{{"MapView", [] { LoadingView::showMapAt(15, 15); }}};
    const auto add = [&](const std::string& shows, std::function<void()> open) {
        if (std::ranges::none_of(openers, [&](const Opener& known) { return known.shows == shows; })) {
            openers.push_back({shows, std::move(open)});
        }
    };
    for (const CityStateEntry& entry : cityStateEntries()) {
        add(entry.shows, entry.open);
    }
    for (const Opening& opening : openings()) {
        add(opening.shows, opening.open);
    }
    for (const FrameworkWindow& window : kMoreWindows) {
        add(window.shows, [window] {
            Game::getModel()->getWindowModel()->replaceState(std::make_shared<WindowState>(window.type, window.id));
        });
    }
    return openers;
}

/// Without namespaces and template arguments, as the driver names a view.
const std::string& className(const Node& node) {
    static std::map<std::type_index, std::string> names;
    const auto [known, added] = names.try_emplace(typeid(node));
    if (added) {
        const std::unique_ptr<char, void (*)(void*)> full(
            abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, nullptr), std::free);
        std::string_view name = full ? full.get() : typeid(node).name();
        name = name.substr(0, name.find('<'));
        known->second = name.substr(name.rfind(':') + 1);
    }
    return known->second;
}

/// The layout faults, missing pictures and missing texts met so far, a line each.
std::string somethingMissing() {
    std::string out;
    for (const std::string& problem : engine::LayoutReader::problems()) {
        out += "Layout fault: " + problem + "\n";
    }
    for (const std::string& picture : ContentManager::current().missingPictures()) {
        out += "Missing picture: " + picture + "\n";
    }
    for (const int64_t text : missingTexts()) {
        out += "Missing text: " + std::to_string(text) + "\n";
    }
    return out;
}

/// Plays without a plan over every screen. It fails on a crash, a hang, a screen that does not lead back to the city, a
/// layout fault, a missing picture or a missing text, and tells the seed and the last inputs.
class RandomPlay : public JourneyTest {
protected:
    RandomPlay() {
        for (const Opener& opener : openers_) {
            visits_[opener.shows] = 0;
        }
    }

    ~RandomPlay() override { Trail::instance().stop(); }

    void play(unsigned seed, unsigned inputs) {
        std::cout << "VORN_PLAY_SEED=" << seed << " VORN_PLAY_INPUTS=" << inputs << std::endl;
        random_.seed(seed);
        Trail::instance().start(seed, inputs, setting("VORN_PLAY_HANG_SECONDS", 300));
        enterCity();
        try {
            playAll(inputs);
        } catch (const drive::Failure& failure) {
            // A wait that never ends, such as a connection that never falls quiet.
            FAIL() << failure.what() << " at " << Trail::instance().tell() << driver_.dump();
        }
        printVisits();
        printRequests();
        printLoggedErrors();
    }

private:
    void playAll(unsigned inputs) {
        for (unsigned played = 1; played <= inputs; ++played) {
            Trail::instance().setPlayed(played);
            playOneInput();
            if (played % kInputsBetweenLooks == 0) {
                lookAround();
            }
            if (played % kInputsBetweenChecks == 0 || played == inputs) {
                ASSERT_EQ(somethingMissing(), "") << Trail::instance().tell();
                ASSERT_TRUE(findsWayBackToCity()) << "Stuck at " << Trail::instance().tell() << driver_.dump();
                if (played % (10 * kInputsBetweenChecks) == 0 || played == inputs) {
                    std::cout << played << " inputs survived" << std::endl;
                }
            }
        }
    }

    /// By node id, and so by age.
    using Targets = std::map<uint32_t, Point>;

    void playOneInput() {
        const int roll = below(200);
        if (roll < 10 && cityTakesTouches()) {
            // In turn, so that a long enough run opens each.
            const Opener& opener = openers_[nextOpener_++ % openers_.size()];
            Trail::instance().note("open " + opener.shows);
            opener.open();
            driver_.advance(0.2f);
        } else if (roll < 100) {
            tap(somethingToPress());
        } else if (roll < 130) {
            tap(anywhere());
        } else if (roll < 150) {
            const Point from = roll % 2 ? somethingToPress() : anywhere();
            const Point to = from + (anywhere() - from) / static_cast<float>(1 + below(4));
            Trail::instance().note("drag " + describe(from) + " to " + describe(to));
            driver_.drag(from, to);
        } else if (roll < 155) {
            const Point centre = anywhere();
            const float factor = roll % 2 ? 1.5f : 0.6f;
            Trail::instance().note("pinch " + describe(centre) + " by " + std::to_string(factor));
            driver_.pinch(centre, factor);
        } else if (roll < 175) {
            Trail::instance().note("back");
            driver_.back();
        } else if (roll < 195) {
            const float seconds = 0.1f * static_cast<float>(1 + below(8));
            Trail::instance().note("advance " + std::to_string(seconds));
            driver_.advance(seconds);
        } else if (roll < 199) {
            const float seconds = static_cast<float>(1 + below(30));
            Trail::instance().note("step " + std::to_string(seconds));
            step(seconds);
        } else {
            Trail::instance().note("drop the connection");
            server().drop();
        }
        if (engine::Keyboard::instance().focus() && below(2)) {
            constexpr const char* kTexts[] = {"a@b.c", "12", "Ёж 世界", "<b>%s%n", " ", "\n"};
            const char* text = kTexts[below(std::size(kTexts))];
            Trail::instance().note(std::string("type ") + text);
            driver_.type(text);
        }
    }

    void tap(Point point) {
        Trail::instance().note("tap " + describe(point));
        driver_.tap(point);
    }

    /// Tries the back key, the close and city buttons, and whatever can be pressed where those do not help.
    bool findsWayBackToCity() {
        for (int input = 0; input < kMostEscapeInputs; ++input) {
            settle();
            if (cityTakesTouches()) {
                return true;
            }
            if (input % kEscapeInputsPerBackKey == 0) {
                Trail::instance().noteOnTheWayBack("back");
                driver_.back();
            } else if (input % kEscapeInputsPerBackKey == 1 && pressesAny({"closeButton", "cityButton"})) {
                continue;
            } else {
                const Point point = somethingToPress();
                Trail::instance().noteOnTheWayBack("tap " + describe(point));
                driver_.tap(point);
            }
        }
        return false;
    }

    bool pressesAny(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (driver_.shows(name)) {
                Trail::instance().noteOnTheWayBack(std::string("tap ") + name);
                try {
                    driver_.tap(name);
                    return true;
                } catch (const drive::Failure&) {
                    // Something lies over it.
                }
            }
        }
        return false;
    }

    /// Counts each arrival of a window that an opener leads to, however it was reached.
    void lookAround() {
        std::set<std::string> shown;
        if (const Node* scene = engine::Director::instance().runningScene()) {
            collectShown(*scene, shown);
        }
        for (const std::string& window : shown) {
            if (!shown_.contains(window)) {
                ++visits_[window];
            }
        }
        shown_ = std::move(shown);
    }

    void collectShown(const Node& node, std::set<std::string>& shown) const {
        if (!node.isVisible()) {
            return;
        }
        for (const std::string& name : {node.name(), className(node)}) {
            if (visits_.contains(name) && node.worldBoundingBox().intersects(screen())) {
                shown.insert(name);
            }
        }
        for (const Node* child : node.children()) {
            collectShown(*child, shown);
        }
    }

    void printVisits() {
        int reached = 0;
        std::cout << "Visits:";
        for (const auto& [window, count] : visits_) {
            std::cout << " " << window << "=" << count;
            reached += count > 0;
        }
        std::cout << "\nWindows reached: " << reached << " of " << visits_.size() << std::endl;
    }

    /// Tells how far the play has reached.
    void printRequests() {
        std::map<std::string, int> counts;
        for (const int id : server().receivedIds()) {
            ++counts[proto::MessageIds_Name(id)];
        }
        std::cout << "Requests: " << testing::PrintToString(counts) << std::endl;
    }

    /// The errors that the game logged on the way, each once with its count, for a reader to follow up.
    void printLoggedErrors() {
        std::map<std::string, int> counts;
        std::istringstream lines(console());
        for (std::string line; std::getline(lines, line);) {
            if (line.find("ERROR |") != std::string::npos || line.starts_with("Assertion failed")) {
                ++counts[line];
            }
        }
        for (const auto& [line, count] : counts) {
            std::cout << count << "x " << line << '\n';
        }
    }

    int below(size_t limit) { return static_cast<int>(random_() % limit); }

    Point anywhere() {
        return {static_cast<float>(below(screen().size.width)), static_cast<float>(below(screen().size.height))};
    }

    /// The middle of a building, a menu item or a node that listens for touches.
    Point somethingToPress() {
        Targets targets;
        if (const Node* scene = engine::Director::instance().runningScene()) {
            collectTargets(*scene, targets);
        }
        if (targets.empty()) {
            return anywhere();
        }
        // Most presses go to the youngest nodes, which belong to whatever has just opened.
        const size_t choices = std::min(targets.size(), size_t{4} << below(5));
        return std::next(targets.rbegin(), below(choices))->second;
    }

    static void collectTargets(const Node& node, Targets& targets) {
        if (!node.isVisible()) {
            return;
        }
        const auto* handler = dynamic_cast<const engine::TouchHandler*>(&node);
        std::optional<Point> target;
        if (dynamic_cast<const CityBuildingView*>(&node)) {
            target = node.toWorld({0, 20});
        } else if (dynamic_cast<const engine::MenuItem*>(&node) ||
                   (handler && engine::TouchDispatcher::instance().priorityOf(handler))) {
            target = node.worldBoundingBox().center();
        }
        if (target && screen().contains(*target)) {
            targets[node.id()] = *target;
        }
        for (const Node* child : node.children()) {
            collectTargets(*child, targets);
        }
    }

    const std::vector<Opener> openers_ = everyOpener();
    size_t nextOpener_ = 0;
    std::map<std::string, int> visits_;
    std::set<std::string> shown_;
    std::mt19937 random_;
};

TEST_F(RandomPlay, NeverCrashesHangsOrLosesTheWayBackToTheCity) {
    play(setting("VORN_PLAY_SEED", 1), setting("VORN_PLAY_INPUTS", 300));
}

}  // namespace
