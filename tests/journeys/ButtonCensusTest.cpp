#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "engine/platform/Files.h"
#include "support/Census.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

using engine::Node;

/// A button that a layout holds, as a player can come to see it.
struct Listed {
    std::string layout;
    /// Its layout name; empty for a layout that is itself a button.
    std::string name;
    /// The class of the layout's root, which holds the button wherever the layout is shown.
    std::string root;
};

bool isButton(const Node& node) {
    return dynamic_cast<const engine::Button*>(&node) || dynamic_cast<const engine::MenuItem*>(&node);
}

/// The buttons and menu items of every shipped layout, by the layout's name: the named ones, and the layout's root
/// where that is a button. A button of a layout shown inside another belongs to the inner one.
std::vector<Listed> buttonsOfTheLayouts() {
    std::map<std::string, engine::Ref<Node>> layouts;
    /// The names of the buttons under the roots of each class, wherever they come from.
    std::map<std::string, std::set<std::string>> under;
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(engine::Files::searchPaths()[0] + "/Layout")) {
        const std::string layout = file.path().stem();
        if (file.path().extension() != ".layout") {
            continue;
        }
        Node* built = GraphicUtils::LayoutHelper::sharedInstance()->getClassByLayoutFilename(layout);
        // The engine's own classes are the roots of many a layout, and stand for none of them.
        if (!built || census::classOf(*built).starts_with("engine::")) {
            continue;
        }
        layouts[layout] = engine::Ref<Node>(built);
        std::set<std::string>& names = under[census::classOf(*built)];
        std::function<void(const Node&)> walk = [&](const Node& node) {
            if (isButton(node) && &node != built) {
                names.insert(node.name());
            }
            for (const Node* child : node.children()) {
                walk(*child);
            }
        };
        walk(*built);
    }
    std::vector<Listed> listed;
    for (const auto& [layoutName, layoutRoot] : layouts) {
        // Structured bindings cannot be captured by clang 14's lambdas.
        const std::string& layout = layoutName;
        const engine::Ref<Node>& built = layoutRoot;
        const std::string root = census::classOf(*built);
        std::set<std::string> names;
        // The class of the nearest layout root inside this layout that holds the node, if any.
        std::function<void(const Node&, const std::string&)> walk = [&](const Node& node, const std::string& inner) {
            const bool itself = &node == built.get();
            const std::string holder = !itself && under.contains(census::classOf(node)) ? census::classOf(node) : inner;
            const bool inners = !itself && !holder.empty() && under.at(holder).contains(node.name());
            if (isButton(node) && !inners && (itself || !node.name().empty()) &&
                names.insert(itself ? "" : node.name()).second) {
                listed.push_back({layout, itself ? "" : node.name(), root});
            }
            for (const Node* child : node.children()) {
                walk(*child, holder);
            }
        };
        walk(*built, "");
    }
    return listed;
}

bool isOf(const Listed& button, const census::Presses& presses) {
    if (button.name.empty()) {
        return presses.classes.front() == button.root;
    }
    return presses.name == button.name && std::ranges::find(presses.classes, button.root) != presses.classes.end();
}

using ButtonCensus = ViewTest;

/// Every other test that taps writes down the buttons that it pressed and whether each press answered; this one
/// reads them all. Ctest runs it after them (see `Census.cmake`).
TEST_F(ButtonCensus, EveryButtonOfTheLayoutsIsPressedAndEveryPressAnswers) {
    std::vector<census::Presses> presses;
    int records = 0;
    int tests = 0;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int suite = 0; suite < unit.total_test_suite_count(); ++suite) {
        const testing::TestSuite& each = *unit.GetTestSuite(suite);
        for (int test = 0; test < each.total_test_count(); ++test) {
            ++tests;
            const auto record = census::recordOf(std::string(each.name()) + "." + each.GetTestInfo(test)->name());
            if (std::filesystem::exists(record)) {
                ++records;
                for (census::Presses& press : census::read(record)) {
                    presses.push_back(std::move(press));
                }
            }
        }
    }
    ASSERT_GT(records, 0) << "no test has written what it pressed";

    const std::vector<Listed> listed = buttonsOfTheLayouts();
    std::map<std::string, std::vector<std::string>> unpressed;
    std::map<std::string, std::vector<std::string>> forNothing;
    int pressedOnes = 0;
    for (const Listed& button : listed) {
        int answered = 0;
        int unanswered = 0;
        int unseen = 0;
        const char* quiet = nullptr;
        for (const census::Presses& each : presses) {
            if (isOf(button, each)) {
                answered += each.answered;
                unanswered += each.unanswered;
                unseen += each.unseen;
                quiet = quiet ? quiet : census::quietReason(each.name, each.classes);
            }
        }
        const std::string name = button.name.empty() ? "(the layout itself)" : button.name;
        if (answered + unanswered + unseen == 0) {
            unpressed[button.layout].push_back(name);
            continue;
        }
        ++pressedOnes;
        if (unanswered > 0 && !quiet) {
            forNothing[button.layout].push_back(name + " (" + std::to_string(unanswered) + " of " +
                                                std::to_string(answered + unanswered) + " presses)");
        }
    }
    // Buttons that no layout names, made by the game's views themselves, by the nearest such view; a bare button of
    // the engine's own tests belongs to no screen.
    struct Tally {
        int answered = 0;
        int unanswered = 0;
        const char* quiet = nullptr;
    };
    std::map<std::pair<std::string, std::string>, Tally> madeInCode;
    for (const census::Presses& each : presses) {
        const auto view = std::ranges::find_if(each.classes, [](const std::string& name) {
            return !name.starts_with("engine::") && !name.starts_with("(anonymous namespace)");
        });
        if (view == each.classes.end() ||
            std::ranges::any_of(listed, [&](const Listed& button) { return isOf(button, each); })) {
            continue;
        }
        Tally& tally = madeInCode[{*view, each.name.empty() ? each.classes.front() : each.name}];
        tally.answered += each.answered;
        tally.unanswered += each.unanswered;
        tally.quiet = tally.quiet ? tally.quiet : census::quietReason(each.name, each.classes);
    }
    for (const auto& [button, tally] : madeInCode) {
        if (tally.unanswered > 0 && !tally.quiet) {
            forNothing[button.first].push_back(button.second + " (" + std::to_string(tally.unanswered) + " of " +
                                               std::to_string(tally.answered + tally.unanswered) + " presses)");
        }
    }
    std::cout << "The census read the presses of " << records << " of " << tests << " tests: " << pressedOnes
              << " of the layouts' " << listed.size() << " buttons were pressed.\n";
    const auto tell = [](const char* title, const std::map<std::string, std::vector<std::string>>& byWindow) {
        std::cout << title << "\n";
        for (const auto& [window, names] : byWindow) {
            std::cout << "  " << window << ": " << testing::PrintToString(names) << "\n";
        }
    };
    tell("Pressed by no test:", unpressed);
    tell("Pressed, and nothing came of it:", forNothing);
    std::cout << "Buttons that the views make themselves, the presses that answered and those that did not:\n";
    for (const auto& [button, tally] : madeInCode) {
        std::cout << "  " << button.first << ": " << button.second << ": " << tally.answered << " / "
                  << tally.unanswered << "\n";
    }
    std::cout << std::flush;
    EXPECT_THAT(forNothing, testing::IsEmpty());
    // The buttons that no test presses yet are for the report to name, and for the journeys to take up; a press that
    // did nothing fails the census.
}

}  // namespace
