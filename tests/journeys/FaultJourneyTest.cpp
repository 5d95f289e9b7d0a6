#include <cctype>
#include <filesystem>
#include <iostream>

#include <gmock/gmock.h>

#include "engine/input/TouchDispatcher.h"
#include "journeys/CityStateEntries.h"
#include "journeys/MapStateEntries.h"
#include "journeys/MapWays.h"
#include "journeys/Openings.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/model/window/WindowState.h"
#include "logic/net/GameServer.h"
#include "logic/net/Router.h"
#include "logic/platform/JavaClasses.h"
#include "sandbox/features/Features.h"
#include "screens/city/CityView.h"
#include "screens/map/MapView.h"
#include "screens/startup/LoadingView.h"
#include "support/JourneyTest.h"
#include "ui/window/dialog/DialogWindowManager.h"
#include "ui/window/root/WindowBuilder.h"
#include "ui/window/root/WindowController.h"

namespace {

/// Longer than the first rules of a process take to ask the server for what they bring.
constexpr float kFirstRulesSeconds = 3;

class FaultJourney : public JourneyTest {
protected:
    struct Moment {
        std::string name;
        std::function<void()> reach;
        /// A reward that was waiting when the connection dropped, and that the next login offers again.
        bool offeredAgain = false;
    };

    FaultJourney() {
        // Walkers come and go at random.
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }

    /// Drops the connection at each moment in turn, and restarts as the player is asked to.
    void expectRecoveryFrom(const std::vector<Moment>& moments) {
        for (const Moment& moment : moments) {
            SCOPED_TRACE(moment.name);
            moment.reach();
            const engine::Weak<CityView> abandoned = CityView::current();
            dropAndAwaitCity();
            EXPECT_FALSE(abandoned);
            if (moment.offeredAgain) {
                takeTheReward();
            }
            ASSERT_TRUE(cityTakesTouches()) << driver_.dump();
            EXPECT_EQ(server().connectionCount(), 1);
        }
    }

    void takeTheReward() {
        driver_.tap(driver_.wait("NewBuildingLevelView/confirmButton"));
        settle();
        // A higher hall may ask for a rating.
        driver_.advance(3);
        if (driver_.shows("RateWindow")) {
            driver_.tap("RateWindow/closeButton");
            driver_.advance(1);
        }
    }

    void restart() {
        server().forgetRequests();
        game_.app().onRestart();
        driver_.wait("LoadingScene");
    }
};

TEST_F(FaultJourney, TheCityComesBackFromADropAtEachStepOfTheStart) {
    java().define(javaClass::kAppUtil, "isDebugMode", [] { return false; });
    // The steps before the login are downloads, each of which breaks off once.
    sandbox::Handlers downloads;
    sandbox::addFeatures(downloads);
    const auto cut = std::make_shared<std::set<std::string>>();
    server().onHttp(".*/gdata/.*", [=](sandbox::Realm& realm, const sandbox::HttpRequest& request) {
        sandbox::HttpReply reply = downloads.serve(realm, request);
        if (cut->insert(std::filesystem::path(request.path).filename()).second) {
            reply.cutAfter = reply.body.size() / 2;
        }
        return reply;
    });
    enterCity();
    ASSERT_TRUE(cityTakesTouches());
    // The moments are the requests of a start as every later one sends them: the first start also sends, a few
    // seconds on, what only its rules bring, as the fortresses' list once their phase is first known, which a slow
    // server's longer start takes in, and which would otherwise go out in the start after it.
    driver_.advance(kFirstRulesSeconds);
    settle();
    restart();
    awaitCity();
    ASSERT_TRUE(cityTakesTouches());

    std::vector<Moment> moments{{"connected", [&] {
                                     restart();
                                     driver_.waitUntil([&] { return server().connectionCount() > 0; });
                                 }}};
    for (const int id : server().receivedIds()) {
        const auto request = static_cast<proto::MessageIds>(id);
        const auto sent = [=, this] {
            restart();
            driver_.waitUntil([&] { return std::ranges::count(server().receivedIds(), id) > 0; });
        };
        moments.push_back({proto::MessageIds_Name(request) + " answered", sent});
        moments.push_back({proto::MessageIds_Name(request) + " unanswered", [=, this] {
                               server().withhold(request);
                               sent();
                           }});
    }
    for (const char* step : {"Counting the treasury", "Raising the city"}) {
        moments.push_back({step, [=, this] {
                               restart();
                               driver_.wait(step);
                           }});
    }
    expectRecoveryFrom(moments);
}

/// A window that a player can open, and the way there from the idle city.
struct DropCase {
    /// The window, and on the map the state, that the case opens.
    std::string name;
    std::string shows;
    std::function<void(drive::GameRun&)> open;
    /// What the player must have before the login for the way to be there; null for nothing.
    void (*arrange)(sandbox::Realm&) = nullptr;
};

/// A case prints as the window that it opens, not as its bytes.
void PrintTo(const DropCase& drop, std::ostream* out) {
    *out << drop.name;
}

/// Each window of the framework, opened by its state: what it shows, and the id that its state takes.
struct FrameworkWindow {
    WindowState::Type type;
    const char* shows;
    int64_t id = 0;
};

constexpr int kBarracks = 1;
constexpr int kHourglass = 5;

const FrameworkWindow kFrameworkWindows[] = {
    {WindowState::TAVERN, "TavernWindow"},
    {WindowState::MARKET, "MarketWindow"},
    {WindowState::TEMPLE, "TempleWindow"},
    {WindowState::BUILDING_INFO, "BuildingInfoWindow", kBarracks},
    {WindowState::BUILDING_UPGRADE, "BuildingUpgradeWindow", kBarracks},
    {WindowState::DAILY_EVENT, "DailyEventWindow"},
    {WindowState::SUPPORT, "SupportWindow"},
    {WindowState::RIVALRY, "RivalryWindow"},
    {WindowState::BARRACKS, "BarracksWindow", kBarracks},
    {WindowState::CONSENT, "AcceptPolicyWindow"},
    {WindowState::NOTIFICATION, "NotificationWindow"},
    {WindowState::ARMY, "ArmyInfoWindow"},
    {WindowState::INVENTORY, "InventoryWindow"},
    {WindowState::INVENTORY_INFO, "InventoryInfoWindow", kHourglass},
    {WindowState::TELEPORT, "TeleportCoordinatesWindow"},
};

/// Framework windows without a row of the table above: the edit window needs a state of its own kind, and the dialog a
/// filled manager; both have their own cases below.
const WindowState::Type kFrameworkWindowsElsewhere[] = {WindowState::INVENTORY_EDIT, WindowState::DIALOG};

/// The name of a map state's case.
std::string mapCaseName(const MapStateEntry& entry) {
    return "Map" + std::to_string(static_cast<int>(entry.state)) + "_" + entry.shows;
}

/// Every window that a player can open: the city's states, the framework's windows and the older windows, each once,
/// and each of the map's states.
std::vector<DropCase> dropCases() {
    std::vector<DropCase> cases{
        {"DialogWindow", "DialogWindow",
         [](drive::GameRun& game) {
             drive::Driver& driver = game.driver();
             // A dialog over a window that is being typed into.
             driver.tap("supportButton");
             driver.tap("messageInputLayer/EditBox");
             driver.type("x");
             Game::getModel()->getWindowModel()->pushState(std::make_shared<DialogWindowManager>(Game::getModel()));
         }},
        {"InventoryEditWindow", "InventoryEditWindow",
         [](drive::GameRun&) {
             Game::getModel()->getWindowModel()->pushState(
                 std::make_shared<InventoryEditWindowState>(kHourglass, InventoryEditType::SELL));
         }},
    };
    const auto add = [&](const std::string& shows, std::function<void(drive::GameRun&)> open) {
        if (std::ranges::none_of(cases, [&](const DropCase& known) { return known.shows == shows; })) {
            cases.push_back({shows, shows, std::move(open)});
        }
    };
    for (const CityStateEntry& entry : cityStateEntries()) {
        add(entry.shows, [open = entry.open](drive::GameRun&) { open(); });
    }
    for (const Opening& opening : openings()) {
        add(opening.shows, [open = opening.open](drive::GameRun&) { open(); });
    }
    for (const FrameworkWindow& window : kFrameworkWindows) {
        add(window.shows, [window](drive::GameRun&) {
            Game::getModel()->getWindowModel()->replaceState(std::make_shared<WindowState>(window.type, window.id));
        });
    }
    for (const MapStateEntry& entry : mapStateEntries()) {
        cases.push_back({mapCaseName(entry), entry.shows,
                         [entry](drive::GameRun& game) {
                             entry.open(game);
                             game.driver().wait(entry.shows);
                             EXPECT_TRUE(MapView::current() && MapView::current()->isInState(entry.state))
                                 << "the map is not in the state that the entry opens";
                         },
                         entry.arrange});
    }
    return cases;
}

class FaultDropJourney : public FaultJourney, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FaultDropJourney, TheCityComesBackFromADropWithTheWindowOpen) {
    const DropCase& window = GetParam();
    if (window.arrange) {
        server().with(window.arrange);
    }
    enterCity();
    expectRecoveryFrom({{window.name,
                         [&] {
                             window.open(game_);
                             driver_.wait(window.shows);
                         },
                         window.shows == "NewBuildingLevelView"}});
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, FaultDropJourney, ::testing::ValuesIn(dropCases()),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             std::string name;
                             for (const char c : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });

TEST_F(FaultJourney, TheDropTableHoldsEveryRegisteredWindow) {
    enterCity();
    const std::vector<DropCase> cases = dropCases();
    const auto covered = [&](const std::string& shows) {
        return std::ranges::any_of(cases, [&](const DropCase& known) { return known.shows == shows; });
    };
    const auto coveredOnTheMap = [&](MapStateId state) {
        const auto entry = std::ranges::find(mapStateEntries(), state, &MapStateEntry::state);
        return entry != mapStateEntries().end() &&
               std::ranges::any_of(cases, [&](const DropCase& known) { return known.name == mapCaseName(*entry); });
    };
    for (int id = 0; id <= static_cast<int>(CityStateId::Tutorial); ++id) {
        const auto state = static_cast<CityStateId>(id);
        const bool elsewhere = std::ranges::find(cityStatesWithoutEntry(), state) != cityStatesWithoutEntry().end();
        const auto entry = std::ranges::find(cityStateEntries(), state, &CityStateEntry::state);
        EXPECT_TRUE(elsewhere || !CityView::current()->getState(state) ||
                    (entry != cityStateEntries().end() && covered(entry->shows)))
            << "city state " << id << " is registered: give it its entry";
    }
    const WindowBuilder& builder = Game::getWindowController()->getBuilder();
    for (int id = 0; id <= static_cast<int>(WindowState::DIALOG); ++id) {
        const auto type = static_cast<WindowState::Type>(id);
        const auto row = std::ranges::find(kFrameworkWindows, type, &FrameworkWindow::type);
        const bool elsewhere =
            std::ranges::find(kFrameworkWindowsElsewhere, type) != std::end(kFrameworkWindowsElsewhere);
        EXPECT_TRUE(!builder.hasRow(type) || elsewhere || (row != std::end(kFrameworkWindows) && covered(row->shows)))
            << "window " << id << " is registered: give it its row";
    }
    const MapView& map = mapWays::openMap(game_);
    int mapStates = 0;
    for (int id = 0; id <= static_cast<int>(MapStateId::SocialSwitch); ++id) {
        const auto state = static_cast<MapStateId>(id);
        const bool elsewhere = std::ranges::find(mapStatesWithoutEntry(), state) != mapStatesWithoutEntry().end();
        mapStates += map.getState(state) != nullptr;
        EXPECT_TRUE(elsewhere || !map.getState(state) || coveredOnTheMap(state))
            << "map state " << id << " is registered: give it its entry";
    }
    std::cout << "windows dropped under: " << cases.size() - mapStateEntries().size()
              << ", map states dropped under: " << mapStateEntries().size() << " of " << mapStates << " registered\n";
}

TEST_F(FaultJourney, TheCityComesBackFromADropInTheMiddleOfThings) {
    const std::vector<Moment> moments{
        {"the waiting screen",
         [&] {
             server().withhold(proto::Echo);
             Router::sharedInstance()->send(proto::Echo, proto::Echo_in());
             driver_.advance(6);
         }},
        {"a finger on the city",
         [&] {
             engine::TouchDispatcher::instance().dispatch(engine::TouchPhase::Began, {600, 400});
         }},
        {"the transition screen",
         [&] {
             LoadingView::showLoading(loadingScreen::CITY);
             driver_.wait("LoadingView");
         }},
    };
    enterCity();
    expectRecoveryFrom(moments);
}

// The monitor notices a lost connection on its tick, every third frame, and the city's layout is built on the frame
// that the transition screen chose. When the two meet, the restart comes first within the frame and the city must not
// be built over its restart screen. A withheld request tells the monitor's phase: it counts as waiting from the first
// tick after it was written.
TEST_F(FaultJourney, ADropAsTheMapGivesWayToTheCityStillAsksForARestart) {
    constexpr int kMonitorTickFrames = 3;
    enterCity();
    for (int phase = 0; phase < kMonitorTickFrames; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        mapWays::openMap(game_);
        server().withhold(proto::Echo);
        Router::sharedInstance()->send(proto::Echo, proto::Echo_in());
        driver_.waitUntil([] { return GameServer::sharedInstance()->isProcess(); });
        for (int frame = 0; frame < phase; ++frame) {
            step();
        }
        // What the city button does, without the frame in which the finger goes down.
        MapView::current()->returnToCity();
        step();
        server().drop();
        driver_.advance(2);

        ASSERT_TRUE(driver_.shows("buttonRestart")) << driver_.dump();
        EXPECT_FALSE(driver_.shows("CityView"));
        driver_.tap("buttonRestart");
        awaitCity();
        ASSERT_TRUE(cityTakesTouches()) << driver_.dump();
        EXPECT_EQ(server().connectionCount(), 1);
    }
}

TEST_F(FaultJourney, AWayToASceneThatDoesNotExistLeavesTheCityUsable) {
    enterCity();
    LoadingView::showLoading(static_cast<loadingScreen::NextScene>(loadingScreen::DISCONNECT + 1));
    settle();
    EXPECT_TRUE(cityTakesTouches());
}

}  // namespace
