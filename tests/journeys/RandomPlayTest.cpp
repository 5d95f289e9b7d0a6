#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/control/Menu.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/Openings.h"
#include "screens/city/building/CityBuildingView.h"
#include "support/JourneyTest.h"

namespace {

using engine::Node;
using engine::Point;

constexpr int kInputsBetweenChecks = 100;
constexpr int kMostEscapeInputs = 1000;
/// Over a window that does not hear the back key it brings up an alert, and both take taps to close.
constexpr int kEscapeInputsPerBackKey = 8;

unsigned setting(const char* variable, unsigned fallback) {
    const char* value = std::getenv(variable);
    return value ? std::stoul(value) : fallback;
}

engine::Rect screen() {
    return {{}, engine::Director::instance().windowSize()};
}

/// Plays without a plan. It fails only on a crash and on a city that cannot be got back.
class RandomPlay : public JourneyTest {
protected:
    RandomPlay() { onlyListsMissing_ = true; }

    void playOneInput() {
        const int roll = below(200);
        if (roll < 10 && cityTakesTouches()) {
            openings()[below(openings().size())].open();
            driver_.advance(0.2f);
        } else if (roll < 100) {
            driver_.tap(somethingToPress());
        } else if (roll < 130) {
            driver_.tap(anywhere());
        } else if (roll < 155) {
            const Point from = roll % 2 ? somethingToPress() : anywhere();
            driver_.drag(from, from + (anywhere() - from) / static_cast<float>(1 + below(4)));
        } else if (roll < 175) {
            driver_.back();
        } else if (roll < 195) {
            driver_.advance(0.1f * static_cast<float>(1 + below(8)));
        } else if (roll < 199) {
            step(static_cast<float>(1 + below(30)));
        } else {
            server().drop();
        }
        if (engine::Keyboard::instance().focus() && below(2)) {
            constexpr const char* kTexts[] = {"a@b.c", "12", "Ёж 世界", "<b>%s%n", " ", "\n"};
            driver_.type(kTexts[below(std::size(kTexts))]);
        }
    }

    /// Tries the back key, and whatever can be pressed where that does not help.
    bool findsWayBackToCity() {
        for (int input = 0; input < kMostEscapeInputs; ++input) {
            settle();
            if (cityTakesTouches()) {
                return true;
            }
            if (input % kEscapeInputsPerBackKey == 0) {
                driver_.back();
            } else {
                driver_.tap(somethingToPress());
            }
        }
        return false;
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

    std::mt19937 random_;

private:
    /// By node id, and so by age.
    using Targets = std::map<uint32_t, Point>;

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
};

TEST_F(RandomPlay, NeverCrashesOrLocksTheCity) {
    const unsigned seed = setting("VORN_PLAY_SEED", 1);
    const unsigned inputs = setting("VORN_PLAY_INPUTS", 300);
    std::cout << "VORN_PLAY_SEED=" << seed << " VORN_PLAY_INPUTS=" << inputs << std::endl;
    random_.seed(seed);

    enterCity();
    for (unsigned played = 1; played <= inputs; ++played) {
        playOneInput();
        if (played % kInputsBetweenChecks == 0 || played == inputs) {
            ASSERT_TRUE(findsWayBackToCity()) << "Stuck after " << played << " inputs:\n" << driver_.dump();
            std::cout << played << " inputs survived" << std::endl;
        }
    }
    printRequests();
    printLoggedErrors();
}

}  // namespace
