#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "engine/input/Layer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/command/ClanCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/rules/LocString.h"
#include "support/Census.h"
#include "support/JourneyTest.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/alert/AlertBoxView.h"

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

/// Buttons of the layouts that no screen shows, or that take no touch, each with the words of its screen that say so.
/// The census holds each to them: one that a test showed where a tap would reach it is not hidden after all.
constexpr struct {
    const char* layout;
    const char* name;
    const char* why;
} kNeverShown[] = {
    {"AchievementView", "platformAchivButton",
     "\"platformAchivButton\": title font \"Tahoma30Bold.fnt\" and title text 1303617 for the normal state; then the "
     "button and \"googleIco\" are hidden."},
    // The plain slot is the garrison's on the city, which leaves its help out.
    {"ArmyViewUnit", "buttonHelp", "Scale it by `scale`; hide its help icon (`setHelpIconVisible(false)`)"},
    {"BuildingInfo", "actionButton",
     "In this system no screen opens it through `BuildingInfoView::Load()` or calls its setters; the city's "
     "building-info state opens the newer building upgrade window instead"},
    {"BuildingInfo", "actionButtonFast", "In this system no screen opens it through `BuildingInfoView::Load()`"},
    {"BuildingInfo", "speedUpButton", "In this system no screen opens it through `BuildingInfoView::Load()`"},
    {"BuildingInfo", "upgradeStorageButton", "In this system no screen opens it through `BuildingInfoView::Load()`"},
    // Every screen that shows the popup leaves its info corner hidden.
    {"BuildingPopupMenu", "infoBtn",
     "`resetClickHandlers()` | hides every icon background; ... hides `openInfoLayer`, `layerMineProcess` and "
     "`invaderLayer`"},
    {"CaveRoomCell", "cellButton",
     "The only layout selector answered is \"onCellButtonPress\", whose handler does nothing (taps are handled by the "
     "touch code below)."},
    {"LoginView", "buttonOK", "\"buttonOK\" is hidden."},
    {"NotificationStoryCell", "infoButton", "\"onInfoButtonPress\" (its button stays hidden)"},
    // A press that does nothing is not offered.
    {"PostViewLetterCellFight", "shareButton", "Share (`onShare`) and edit (`onEdit`): do nothing."},
    {"PostViewLetterCellPrivate", "shareButton", "Share (`onShare`) and edit (`onEdit`): do nothing."},
    {"PostViewRevengeCell", "editButton", "Share (`onShare`) and edit (`onEdit`): do nothing."},
    {"SettingView", "buttonAd", "`buttonOn(buttonAd, AdModel::isAdEnableInSettings())`; then `buttonAd` is hidden."},
    // The player reaches it through the entry of the panel's popup.
    {"UserPanel", "changeNickButton",
     "`getChangeNickButton()`: the scenes connect their change-nick handler to this button (touch-up-inside); the "
     "popup's change-nick entry fires it."},
    // The card is the table's cell, which the table takes the touches of.
    {"WarehouseViewTableCell", "cellButton",
     "Delegate: a touched cell is passed to the selection receiver, when there is one."},
    {"cellKingdomArmy", "buttonHelp", "Clan help (`onButtonHelpPress`; \"buttonHelp\" stays hidden in every state"},
    {"screenCity", "bloodButton", "its layout selector \"onBloodButtonPress\" does nothing"},
};

const char* neverShownReason(const std::string& layout, const std::string& name) {
    for (const auto& each : kNeverShown) {
        if (layout == each.layout && name == each.name) {
            return each.why;
        }
    }
    return nullptr;
}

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

/// How many of a button's presses went without an answer, and of those how many only closed its own window or only
/// changed the button itself.
std::string unansweredOf(int unanswered, int answered, int closedOnly, int ownOnly) {
    std::string out = " (" + std::to_string(unanswered) + " of " + std::to_string(answered + unanswered) + " presses";
    if (closedOnly > 0) {
        out += ", " + std::to_string(closedOnly) + " of them only closing its window";
    }
    if (ownOnly > 0) {
        out += ", " + std::to_string(ownOnly) + " of them only changing the button itself";
    }
    return out + ")";
}

using ButtonCensus = ViewTest;

/// The census lists a button apart as never shown only while no test showed it where a tap reaches it.
TEST_F(ButtonCensus, AButtonCountsAsShownOnlyWhereATapWouldReachIt) {
    const engine::Size window = engine::Director::instance().visibleSize();
    auto* holder = show(engine::create<Node>());
    auto* button = engine::create<engine::Button>("Go");
    button->setTouchEnabled(true);
    button->setPosition({window.width / 2, window.height / 2});
    holder->addChild(button);
    auto* menu = engine::create<engine::Menu>();
    auto* item = engine::create<engine::TextMenuItem>("Or here");
    item->setPosition({window.width / 2, window.height / 4});
    menu->addChild(item);
    show(menu);
    driver_.advance(0.1f);
    ASSERT_TRUE(census::takesATap(*button));
    ASSERT_TRUE(census::takesATap(*item));

    const struct {
        const char* what;
        std::function<void(bool)> spoil;
        Node* node;
    } cases[] = {
        {"what holds it is hidden", [&](bool on) { holder->setVisible(!on); }, button},
        {"it is disabled", [&](bool on) { button->setEnabled(!on); }, button},
        {"it takes no touches", [&](bool on) { button->setTouchEnabled(!on); }, button},
        {"it lies beyond the window",
         [&](bool on) {
             button->setPosition({on ? window.width + 100 : window.width / 2, window.height / 2});
         },
         button},
        {"its menu takes no touches", [&](bool on) { menu->setTouchEnabled(!on); }, item},
        {"the item is disabled", [&](bool on) { item->setEnabled(!on); }, item},
    };
    for (const auto& each : cases) {
        each.spoil(true);
        driver_.advance(0.1f);
        EXPECT_FALSE(census::takesATap(*each.node)) << each.what;
        each.spoil(false);
        driver_.advance(0.1f);
        EXPECT_TRUE(census::takesATap(*each.node)) << "again, once not " << each.what;
    }

    // The body of a window drawn over it.
    auto* cover = engine::create<Node>();
    cover->setContentSize(window);
    show(engine::create<Node>())->addChild(cover);
    engine::TouchDispatcher::instance().addCover(cover);
    EXPECT_FALSE(census::takesATap(*button));
    engine::TouchDispatcher::instance().removeCover(cover);
}

/// A yes or a price that the player gives is owed something: a request that the server takes, something new on
/// screen, or a word. The alert's own leaving is none of these.
class ConsentCensus : public JourneyTest {};

TEST_F(ConsentCensus, APriceOrAYesThatComesToNothingIsWrittenDownAsSuch) {
    enterCity();
    // The requests that the game makes by itself soon after the sign-in, which would stand for the presses' own.
    driver_.advance(3);
    settle();
    const std::string yes = locString(TextId{12407});
    const struct {
        const char* title;
        const char* button;
        int price;
        std::function<void()> then;
        int forNothing;
    } cases[] = {
        {"Nothing behind it", "Yes", 0, [] {}, 1},
        {"A price for nothing", "Buy", 25, [] {}, 1},
        {"Refused without a word", "Yes", 0,
         [&] {
             server().refuse(proto::GuildUpgradeLevel, cm::FORBIDEN);
             gameCommand::GuildUpgradeLevel::create(cm::purple_cryst, 20)->execute(false);
         },
         1},
        {"Taken by the server", "Yes", 0, [] { gameCommand::Thief3Next::create()->execute(false); }, 0},
        {"Answered by a word", "Yes", 0,
         [] { AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, "Not now", "Come back later."); }, 0},
    };
    std::map<std::string, int> written;
    {
        census::Recorder recorder(driver_, [this] { return server().receivedIds().size(); });
        for (const auto& each : cases) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, each.title, "Go ahead?",
                                    [&each](int, engine::Object*) { each.then(); },
                                    {AlertBox::button(each.button == std::string("Yes") ? yes : each.button,
                                                      AlertBox::GREEN, 1, each.price)});
            driver_.advance(0.2f);
            driver_.tap(std::string("AlertBox/") + (each.button == std::string("Yes") ? yes : each.button));
            settle();
            driver_.advance(0.2f);
            recorder.finish();
        }
    }
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    for (const census::Presses& each :
         census::read(census::recordOf(std::string(test.test_suite_name()) + "." + test.name()))) {
        written[each.name] += each.forNothing;
    }
    for (const auto& each : cases) {
        const std::string name =
            "\"" + std::string(each.title) + "\": " + (each.button == std::string("Yes") ? yes : each.button);
        EXPECT_EQ(written[name], each.forNothing) << name;
    }
}

/// A press that changes nothing on the server and nothing on screen but the leaving of its own window or alert has
/// not answered, unless closing is the button's job.
class ClosingCensus : public JourneyTest {
protected:
    /// Taps the button named so and lets the game answer, before the next input would.
    void press(census::Recorder& recorder, const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
        recorder.finish();
    }
    /// What this test wrote down, by button.
    static std::map<std::string, census::Presses> written() {
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        std::map<std::string, census::Presses> byName;
        for (census::Presses& each :
             census::read(census::recordOf(std::string(test.test_suite_name()) + "." + test.name()))) {
            byName[each.name] = std::move(each);
        }
        return byName;
    }
};

/// Does to the button that it hears what a case asks, and then the case's own.
struct Presser : engine::Object {
    void press(engine::Object* button, int) {
        act(*static_cast<Node*>(button));
        then();
    }
    std::function<void(Node&)> act;
    std::function<void()> then;
};

TEST_F(ClosingCensus, APressThatOnlyClosesItsOwnWindowIsWrittenDownAsUnanswered) {
    enterCity();
    driver_.advance(3);
    settle();
    const engine::Size window = engine::Director::instance().visibleSize();
    const std::string ok = locString(TextId{40175125});
    const std::function<void()> nothing = [] {};
    const std::function<void()> sends = [] { gameCommand::Thief3Next::create()->execute(false); };
    const std::function<void()> tells = [&ok] {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, "Not now", "Come back later.", {},
                                {AlertBox::button(ok, AlertBox::GREEN, 1)});
    };
    const struct {
        const char* title;
        /// Words of an alert's button, or the name of a button on a board of its own.
        const char* button;
        bool alert;
        const std::function<void()>& then;
        int answered;
        int closedOnly;
        /// An arrow that bobs by itself beside the window the whole time, as the attack window's column arrows do.
        bool bobbing = false;
        /// A request that the window's opening made, still on its way when the button is pressed.
        bool underway = false;
    } cases[] = {
        {"Goes and does nothing", "Go", true, nothing, 0, 1},
        {"Closes as it says", "OK", true, nothing, 1, 0},
        {"Goes and asks the server", "Go", true, sends, 1, 0},
        {"Goes and says why", "Go", true, tells, 1, 0},
        {"Goes beside an arrow", "Go", true, nothing, 0, 1, true},
        {"Goes after the opening", "Go", true, nothing, 0, 1, false, true},
        {"Goes after the opening and asks", "Go", true, sends, 1, 0, false, true},
        {"", "buttonGo", false, nothing, 0, 1},
        {"", "closeButton", false, nothing, 1, 0},
        {"", "buttonStart", false, sends, 1, 0},
        {"", "buttonGoBesideAnArrow", false, nothing, 0, 1, true},
        {"", "buttonGoAfterTheOpening", false, nothing, 0, 1, false, true},
    };
    const auto closer = engine::makeRef<Presser>();
    closer->act = [](Node& button) { button.parent()->removeFromParent(); };
    {
        census::Recorder recorder(driver_, [this] { return server().receivedIds().size(); });
        for (const auto& each : cases) {
            const std::string words = each.button == std::string("OK") ? ok : each.button;
            if (each.alert) {
                AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, each.title, "Go ahead?",
                                        [&each](int, engine::Object*) { each.then(); },
                                        {AlertBox::button(words, AlertBox::GREEN, 1)});
            } else {
                auto* board = engine::create<engine::Layer>();
                auto* button = engine::create<engine::Button>("Press");
                button->setName(each.button);
                button->setTouchEnabled(true);
                button->setPosition({window.width / 2, window.height / 2});
                closer->then = each.then;
                button->addHandler(closer.get(), &Presser::press);
                board->addChild(button);
                engine::Director::instance().runningScene()->addChild(board, 10000);
            }
            Node* arrow = nullptr;
            if (each.bobbing) {
                arrow = engine::create<engine::Label>(">");
                arrow->setPosition({window.width / 8, window.height / 8});
                engine::Director::instance().runningScene()->addChild(arrow, 10000);
                arrow->runAction(engine::action::repeatForever(engine::action::sequence(
                    {engine::action::moveBy(0.25f, {4, 0}), engine::action::moveBy(0.25f, {-4, 0})})));
            }
            driver_.advance(0.2f);
            if (each.underway) {
                sends();
            }
            press(recorder, each.alert ? "AlertBox/" + words : words);
            if (&each.then == &tells) {
                press(recorder, "AlertBox/" + ok);
            }
            if (arrow) {
                arrow->removeFromParent();
            }
        }
    }
    std::map<std::string, census::Presses> written = ClosingCensus::written();
    for (const auto& each : cases) {
        const std::string words = each.button == std::string("OK") ? ok : each.button;
        const std::string name = each.alert ? "\"" + std::string(each.title) + "\": " + words : words;
        EXPECT_EQ(written[name].answered, each.answered) << name;
        EXPECT_EQ(written[name].unanswered, 1 - each.answered) << name;
        EXPECT_EQ(written[name].closedOnly, each.closedOnly) << name;
    }
}

/// A press that changes the screen only inside its own button, greying it, hiding a picture of it or changing its
/// words, and sends and tells nothing, has not answered; anything beyond the button, a request or a word answers. What
/// moves by itself, and what was sent before the press, are not the press's.
TEST_F(ClosingCensus, APressThatOnlyChangesItsOwnButtonIsWrittenDownAsUnanswered) {
    enterCity();
    driver_.advance(3);
    settle();
    const engine::Size window = engine::Director::instance().visibleSize();
    auto* board = engine::create<engine::Layer>();
    engine::Director::instance().runningScene()->addChild(board, 10000);
    auto* beside = engine::create<engine::Label>("Ready");
    beside->setPosition({window.width / 2, window.height / 4});
    board->addChild(beside);
    // An arrow that bobs by itself the whole time, as the attack window's column arrows do.
    auto* arrow = engine::create<engine::Label>(">");
    arrow->setPosition({window.width / 4, window.height / 4});
    board->addChild(arrow);
    arrow->runAction(engine::action::repeatForever(
        engine::action::sequence({engine::action::moveBy(0.25f, {4, 0}), engine::action::moveBy(0.25f, {-4, 0})})));
    const std::string ok = locString(TextId{40175125});
    const auto grey = [](Node& button) { static_cast<engine::Button&>(button).setEnabled(false); };
    const auto retitle = [](Node& button) { static_cast<engine::Button&>(button).titleLabel()->setText("Pressed"); };
    const auto hidePicture = [](Node& button) {
        for (Node* child : button.children()) {
            child->setVisible(false);
        }
    };
    const std::function<void()> nothing = [] {};
    const std::function<void()> sends = [] { gameCommand::Thief3Next::create()->execute(false); };
    const struct {
        const char* button;
        std::function<void(Node&)> act;
        std::function<void()> then;
        int answered;
        /// A request that the window's opening made, still on its way when the button is pressed.
        bool underway = false;
    } cases[] = {
        {"buttonRepeat", grey, nothing, 0},
        {"buttonRename", retitle, nothing, 0},
        {"buttonPicture", hidePicture, nothing, 0},
        {"buttonRepeatAfterTheOpening", grey, nothing, 0, true},
        {"buttonRepeatAndSend", grey, sends, 1},
        {"buttonRepeatAndSay", grey, [beside] { beside->setText("Some troops are away"); }, 1},
        {"buttonRepeatAndTell", grey,
         [&ok] {
             AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, "Not now", "Some troops are away.", {},
                                     {AlertBox::button(ok, AlertBox::GREEN, 1)});
         },
         1},
    };
    const auto presser = engine::makeRef<Presser>();
    {
        census::Recorder recorder(driver_, [this] { return server().receivedIds().size(); });
        for (const auto& each : cases) {
            auto* button = engine::create<engine::Button>("Press");
            button->setName(each.button);
            button->setTouchEnabled(true);
            button->setPosition({window.width / 2, window.height / 2});
            button->addHandler(presser.get(), &Presser::press);
            board->addChild(button);
            presser->act = each.act;
            presser->then = each.then;
            driver_.advance(0.2f);
            if (each.underway) {
                sends();
            }
            press(recorder, each.button);
            button->removeFromParent();
            if (driver_.shows("AlertBox")) {
                press(recorder, "AlertBox/" + ok);
            }
        }
    }
    std::map<std::string, census::Presses> written = ClosingCensus::written();
    for (const auto& each : cases) {
        EXPECT_EQ(written[each.button].answered, each.answered) << each.button;
        EXPECT_EQ(written[each.button].unanswered, 1 - each.answered) << each.button;
        EXPECT_EQ(written[each.button].ownOnly, 1 - each.answered) << each.button;
    }
}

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
            const std::string name = std::string(each.name()) + "." + each.GetTestInfo(test)->name();
            const auto record = census::recordOf(name);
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
    std::map<std::string, std::vector<std::string>> shownUnpressed;
    std::map<std::string, std::vector<std::string>> unpressed;
    std::map<std::string, std::vector<std::string>> neverShown;
    std::map<std::string, std::vector<std::string>> shownAfterAll;
    std::map<std::string, std::vector<std::string>> forNothing;
    std::map<std::string, std::vector<std::string>> paidForNothing;
    const auto notePaid = [&](const std::string& window, const std::string& name, int count) {
        if (count > 0) {
            paidForNothing[window].push_back(name + " (" + std::to_string(count) + " presses)");
        }
    };
    int pressedOnes = 0;
    for (const Listed& button : listed) {
        int answered = 0;
        int unanswered = 0;
        int unseen = 0;
        int paid = 0;
        int closedOnly = 0;
        int ownOnly = 0;
        bool shown = false;
        const char* quiet = nullptr;
        for (const census::Presses& each : presses) {
            if (isOf(button, each)) {
                answered += each.answered;
                unanswered += each.unanswered;
                unseen += each.unseen;
                paid += each.forNothing;
                closedOnly += each.closedOnly;
                ownOnly += each.ownOnly;
                shown = shown || each.shown;
                quiet = quiet ? quiet : census::quietReason(each.name, each.classes);
            }
        }
        const std::string name = button.name.empty() ? "(the layout itself)" : button.name;
        const bool pressed = answered + unanswered + unseen > 0;
        if (const char* why = neverShownReason(button.layout, button.name)) {
            (shown ? shownAfterAll : neverShown)[button.layout].push_back(shown ? name : name + ": " + why);
            continue;
        }
        if (!pressed) {
            (shown ? shownUnpressed : unpressed)[button.layout].push_back(name);
            continue;
        }
        ++pressedOnes;
        notePaid(button.layout, name, paid);
        if (unanswered > 0 && !quiet) {
            forNothing[button.layout].push_back(name + unansweredOf(unanswered, answered, closedOnly, ownOnly));
        }
    }
    // Buttons that no layout names, made by the game's views themselves, by the nearest such view; a bare button of
    // the engine's own tests belongs to no screen.
    struct Tally {
        int answered = 0;
        int unanswered = 0;
        int paid = 0;
        int closedOnly = 0;
        int ownOnly = 0;
        const char* quiet = nullptr;
    };
    std::map<std::pair<std::string, std::string>, Tally> madeInCode;
    for (const census::Presses& each : presses) {
        const auto view = std::ranges::find_if(each.classes, [](const std::string& name) {
            return !name.starts_with("engine::") && !name.starts_with("(anonymous namespace)");
        });
        if (view == each.classes.end() || each.answered + each.unanswered + each.unseen == 0 ||
            std::ranges::any_of(listed, [&](const Listed& button) { return isOf(button, each); })) {
            continue;
        }
        Tally& tally = madeInCode[{*view, each.name.empty() ? each.classes.front() : each.name}];
        tally.answered += each.answered;
        tally.unanswered += each.unanswered;
        tally.paid += each.forNothing;
        tally.closedOnly += each.closedOnly;
        tally.ownOnly += each.ownOnly;
        tally.quiet = tally.quiet ? tally.quiet : census::quietReason(each.name, each.classes);
    }
    for (const auto& [button, tally] : madeInCode) {
        notePaid(button.first, button.second, tally.paid);
        if (tally.unanswered > 0 && !tally.quiet) {
            forNothing[button.first].push_back(
                button.second + unansweredOf(tally.unanswered, tally.answered, tally.closedOnly, tally.ownOnly));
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
    tell("Shown where a tap reaches them, and pressed by no test:", shownUnpressed);
    tell("Pressed by no test, and shown by none either:", unpressed);
    tell("Pressed, and nothing came of it:", forNothing);
    tell("Took a price or a yes, and nothing came of it on the server or on screen:", paidForNothing);
    tell("Never shown where a tap reaches them, as their screens say:", neverShown);
    tell("Listed as never shown, but a test showed them where a tap reaches them:", shownAfterAll);
    std::cout << "Buttons that the views make themselves, the presses that answered and those that did not:\n";
    for (const auto& [button, tally] : madeInCode) {
        std::cout << "  " << button.first << ": " << button.second << ": " << tally.answered << " / "
                  << tally.unanswered << "\n";
    }
    std::cout << std::flush;
    EXPECT_THAT(forNothing, testing::IsEmpty());
    // No quiet reason excuses these: a player who pays or agrees is owed what he agreed to, or a word why not.
    EXPECT_THAT(paidForNothing, testing::IsEmpty());
    EXPECT_THAT(shownAfterAll, testing::IsEmpty());
    // A button that a player may come to see is pressed by a test; one that none may is listed apart.
    EXPECT_THAT(shownUnpressed, testing::IsEmpty());
    EXPECT_THAT(unpressed, testing::IsEmpty());
}

}  // namespace
