/*
 * Plays the army window, and the older army centre beside it, through whole journeys against a
 * sandbox server, and checks what is drawn and which requests the server received. A test first
 * edits the server's realm, then enters the city, so that the client loads the edited state, and
 * then opens a window and taps through it by node names or visible words. The fixtures share one
 * marching army with id 1, which the constructor puts into the realm; tests add to that realm or
 * change it. Time moves as the driver advances or waits, so the order of waits and checks matters.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "clan_command.pb.h"
#include "map_command.pb.h"

#include "engine/control/Button.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/WindowModel.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "sandbox/Economy.h"
#include "sandbox/features/People.h"
#include "screens/army/centre/ArmyCenterView.h"
#include "screens/army/info/ArmyExpeditionCell.h"
#include "screens/army/info/ArmyInfoWindow.h"
#include "screens/map/MapView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Marches.h"
#include "support/Messages.h"
#include "support/ScreenOf.h"
#include "support/Stores.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/AdvancedWindowTab.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowTabPanelManager.h"
#include "ui/window/root/ViewModel.h"

namespace {

constexpr int kHall = 0;
// The fixture's hall level; the tests then read the army count as 1/3 with one army out and as 0/3
// after its release.
constexpr int kHallWithThreeMarches = 6;
constexpr int64_t kMarchMs = 120'000;
constexpr int64_t kSpotId = 9001;
constexpr int64_t kGoldFromOre = 1001;  // a recipe of the camps' altars
// The screen sizes are named arrays because they serve as template arguments of ScreenOf: a
// pointer or reference parameter can bind to an object with static storage, but not to a string
// literal.
constexpr char k1176x664[] = "1176x664";
constexpr char k2220x1080[] = "2220x1080";

/// A new player with an army on its way to a city at (12, 345), who follows it in the army window.
class ArmyWindowJourney : public JourneyTest {
protected:
    // Runs anew for each test, before its body, so a test's own edits of the realm come on top of
    // this one. The army sits at index 0 of the attack armies, which is where the tests about
    // armies at home find it, and further armies take id 2 to stay apart from it.
    ArmyWindowJourney() {
        server().with([](sandbox::Realm& realm) {
            realm.city().mutable_building(kHall)->set_level(kHallWithThreeMarches);
            *realm.city().add_attackarmies() = marchOnBrannoch(realm.city().id(), kStartTimeMs, kMarchMs);
        });
    }

    // Dereferences the view model's pointer without a check; the tests call it once the army
    // window has been opened.
    static ArmyInfoWindowManager& manager() { return *Game::getViewModel()->getArmyInfoWindowManager(); }
    // Looks at the top window state alone and gives false when there is none. A view that leaves
    // this state in place does not count as closing the window: with AltarView shown above it, the
    // result is still expected to be true.
    static bool windowIsOpen() {
        const auto top = Game::getModel()->getWindowModel()->getTopState();
        return top && top->getType() == WindowState::ARMY;
    }
    // Looks the army up afresh on each call instead of keeping a pointer, since a release takes it
    // out of the city. The result is null from then on, so conditions that may run at such a time
    // test it before using it.
    static mclient::Army* march() { return Client::sharedInstance()->getCurCity()->getArmyById(1); }

    // Needs a screen that shows the HUD's army button. The wait and the settling make the window
    // ready for the caller's next tap.
    void openFromHud() {
        driver_.tap("armyButton");
        driver_.wait("ArmyInfoWindow");
        settle();
    }
    // Picks the tab by its position in the tab bar, counted from 0; at() throws for a position
    // past the last tab. A failed ASSERT here leaves this helper only, and the calling test goes
    // on.
    void selectTab(size_t index) {
        engine::Node* tabs = driver_.find("ArmyInfoWindow/tabPanel/horizontalLayer");
        ASSERT_TRUE(tabs);
        driver_.tap(*tabs->children().at(index));
        driver_.advance(0.2f);
    }
    /// A camp that the player holds for an hour, its altar standing at (1234, 56).
    static go::Tower campAt1234x56() {
        auto camp = message<go::Tower>(R"(
            id: 3670066 towerTypeId: 910011 altar { id: 300 cityId: 0 buildingTypeId: 12584 level: 1 x: 1234 y: 56 })");
        // The end of the hold is counted from the sandbox's start time, 3,600,000 ms later, so it
        // is set here and not in the text above, which cannot name a constant.
        camp.set_releaseatms(kStartTimeMs + 3'600'000);
        return camp;
    }

    /// The older army centre, which another player's city opens on its camps tab, turned to `tab` by its tab.
    AdvancedWindow& openOlderCentreAt(ArmyCenterView::ArmyCenterState tab) {
        AdvancedWindow* centre = ArmyCenterView::openWindow(ArmyCenterView::STATE_CAMPS);
        if (!centre) {
            // Throws because the ASSERT macros return without a value and so cannot be used in a
            // function that returns a reference.
            throw std::runtime_error("the older army centre did not open");
        }
        settle();
        driver_.tap(*centre->getTabById(tab));
        settle();
        return *centre;
    }

    // Reads the first row alone, so it suits the tests with a single army. An empty list gives
    // Undefined, which differs from the states the tests expect and so fails the check without a
    // crash.
    ArmyExpeditionCellManager::State rowState() {
        const auto& rows = manager().getArmyCellManagerVector();
        return rows.empty() ? ArmyExpeditionCellManager::State::Undefined : rows.front()->getState();
    }
};

// Follows one army through its states in order: marching, returning, at home and released. Each
// stage relies on the one before it, so the waits between them cannot be swapped or dropped.
TEST_F(ArmyWindowJourney, AMarchIsFollowedSpedUpFoughtAndReleased) {
    enterCity();
    openFromHud();
    EXPECT_FALSE(server().received<proto::GetTowersInfo_in>().empty()) << "the window asks for the camps";
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/1/3"));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/X: 0012 Y: 0345"));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Brannoch"));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Marching"));
    shot("army-window-march");

    driver_.tap("ArmyInfoWindow/Speed up");
    driver_.wait("SpeedupView");
    shot("army-window-speedup");
    driver_.tap("buttonSpeedup");
    settle();
    const auto used = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].subject(), cm::OT_ARMY);
    EXPECT_EQ(used[0].spec(), 1);

    // The march falls due: the army fights and turns home.
    driver_.waitUntil([] { return march() && !march()->getReturnFtId().empty(); });
    settle();
    driver_.waitUntil([] { return Client::sharedInstance()->getCurCity()->getArmyById(1) != nullptr; });
    // The window may or may not have stayed open through the fight, and both are accepted: it is
    // opened again only if it is gone, and the row is read after that.
    if (!windowIsOpen()) {
        openFromHud();
    }
    EXPECT_EQ(rowState(), ArmyExpeditionCellManager::State::Return);
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Returning"));
    shot("army-window-return");

    driver_.waitUntil([] { return march() && march()->getBack(); }, 200);
    settle();
    if (!windowIsOpen()) {
        openFromHud();
    }
    EXPECT_EQ(rowState(), ArmyExpeditionCellManager::State::Home);
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/At home"));
    shot("army-window-home");
    engine::Ref<engine::Node> asked;
    // The signal hands `asked` to its listeners by reference, and one of them fills it in. Without
    // an answer it stays null, hence the ASSERT before it is dereferenced.
    TutorialStream::getInstance()->nodeSignal.emit(TutorialGetNodeName::ARMY_RELEASE_BUTTON, asked);
    ASSERT_TRUE(asked) << "the tutorial finds the release of an army at home";
    // Comparing the managers shows that the node is the release button of the first row and not
    // another button with the same words. The cast to a reference throws if the node is no
    // LabelButton.
    EXPECT_EQ(dynamic_cast<LabelButton&>(*asked).getManager(),
              manager().getArmyCellManagerVector().at(0)->getReleaseButtonManager());

    driver_.tap("ArmyInfoWindow/Release");
    settle();
    const auto released = server().received<proto::ArmyRelease_in>();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].armyid(), 1);
    EXPECT_TRUE(driver_.shows("PopupMessagePanelView/The troops are back in the reserve"))
        << "the army was at home before; a release sends its troops to the reserve";
    // The count and the empty tab's words are read only after the army has left the city's data,
    // since the server's receipt of the request does not yet mean that the client has dropped the
    // army.
    driver_.waitUntil([] { return march() == nullptr; });
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/0/3"));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Send an army from the map to attack a city or a camp."))
        << "an empty tab explains itself";
    shot("army-window-no-armies");
}

// Takes both answers to the question in turn: closing the box must send nothing and leave the army
// at home, so that a second tap on Release can ask again and be accepted with Collect.
TEST_F(ArmyWindowJourney, AReleaseIntoFullStoresAsksFirstAndTellsWhatWasStoredAndWhatWasLost) {
    // A second army is home with 400 gold and 400 wood; the gold store is full and the wood store has room for 150.
    int64_t gold = 0;
    int64_t wood = 0;
    server().with([&](sandbox::Realm& realm) {
        auto army = message<pb::army::Army>(R"(
            id: 2 back: true columns { id: 1 unit { unitTypeId: 4993 count: 5 level: 1 columnId: 1 } }
            targetData { wx: 20 wy: 30 targetType: TT_CITY towerTypeId: 0 sud { id: 78 nickName: "Grimwald" } }
            loot { type: OT_RESOURCE spec: 2 stealValue: 400 } loot { type: OT_RESOURCE spec: 4 stealValue: 400 })");
        army.set_cityid(realm.city().id());
        // The start lies two marches back, 2 * 120,000 = 240,000 ms before the sandbox's start,
        // which fits an army that has already gone out and come home.
        army.set_starttime(kStartTimeMs - 2 * kMarchMs);
        *realm.city().add_attackarmies() = army;
        leaveRoom(realm, cm::GOLD, 0);
        leaveRoom(realm, cm::WOOD, 150);
        // The amounts are read after leaveRoom has set up the stores, so they are the baseline for
        // the checks at the end. Read earlier, they could differ from what the client is given.
        gold = sandbox::amountOf(realm, cm::GOLD);
        wood = sandbox::amountOf(realm, cm::WOOD);
    });
    enterCity();
    openFromHud();
    // Army 1 is still marching, so the release offered is that of army 2.
    driver_.tap("ArmyInfoWindow/Release");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 0 of 400"));
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 150 of 400"));
    shot("army-window-release-asks");
    EXPECT_TRUE(server().received<proto::ArmyRelease_in>().empty()) << "nothing is released before the answer";
    driver_.tap("AlertBox/closeButton");
    settle();
    EXPECT_TRUE(server().received<proto::ArmyRelease_in>().empty()) << "the army waits at home";

    driver_.tap("ArmyInfoWindow/Release");
    settle();
    driver_.tap("AlertBox/Collect");
    settle();
    ASSERT_EQ(server().received<proto::ArmyRelease_in>().size(), 1u);
    driver_.waitUntil([] { return Client::sharedInstance()->getCurCity()->getArmyById(2) == nullptr; });
    shot("army-window-release-into-full-stores");
    // The city is fetched after the wait, so the amounts compared are those that follow the
    // release. Of 400 gold, 0 is stored and 400 lost; of 400 wood, 150 is stored and 250 lost.
    const City& city = *Client::sharedInstance()->getCurCity();
    EXPECT_EQ(city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD), gold) << "the full gold store took nothing";
    EXPECT_EQ(city.getCurrentAmount(cm::OT_RESOURCE, cm::WOOD), wood + 150) << "the wood store filled up";
    // The matcher ignores order and allows further toasts. Gold adds no "Received" line to the
    // list, as none of it was stored.
    EXPECT_THAT(toasts(driver_),
                testing::IsSupersetOf({"Received: 150", "No room in storage, lost: 400",
                                       "No room in storage, lost: 250", "The troops are back in the reserve"}));
}

TEST_F(ArmyWindowJourney, AMarchAboutToArriveShowsItsFightOnTheNextLook) {
    enterCity();
    openFromHud();
    const int64_t attackAt = march()->getAttackTime();
    // Stops 1.5 s short of the attack: with 120,000 ms left, the driver advances (120,000 - 1,500)
    // / 1000 = 118.5 s. The check that follows makes sure that more than a second remains, so the
    // row is looked at before the attack falls due.
    driver_.advance(static_cast<float>(attackAt - ProcessCenter::now() - 1500) / 1000);
    ASSERT_GT(attackAt - ProcessCenter::now(), 1000);
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Marching")) << "a tick redraws nothing";
    // Leaving the tab and coming back makes the window build its rows again, and only then does
    // the row take up the new state. Each change advances the clock by a further 0.2 s, which the
    // 1.5 s margin has to cover.
    selectTab(1);
    selectTab(0);
    EXPECT_EQ(rowState(), ArmyExpeditionCellManager::State::Fight);
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Fighting"));
    EXPECT_FALSE(driver_.shows("ArmyInfoWindow/Speed up")) << "a fight has no button";
    shot("army-window-fight");
}

TEST_F(ArmyWindowJourney, EveryTabShowsItsHeaderAndADropEndsInACityThatTakesTouches) {
    server().with([](sandbox::Realm& realm) {
        auto expedition = message<pb::army::Army>(R"(
            id: 2 columns { id: 0 unit { unitTypeId: 4993 count: 4 level: 1 columnId: 0 } }
            targetData { wx: 40 wy: 41 targetType: TT_EXPEDITION towerTypeId: 1446008 } attackFtId: "march-2")");
        expedition.set_cityid(realm.city().id());
        expedition.set_starttime(kStartTimeMs);
        expedition.set_pathtime(kMarchMs);
        // The attack time is the start plus the path time, so the three values agree; change one
        // of them and the others must follow.
        expedition.set_attacktime(kStartTimeMs + kMarchMs);
        expedition.set_blocktime(kStartTimeMs + kMarchMs);
        *realm.city().add_attackarmies() = expedition;
        go::Tower& camp = *realm.city().add_owned() = campAt1234x56();
        pb::process::Process& craft = *camp.mutable_altar()->add_processes();
        craft.set_id("craft-1");
        craft.set_buildingstate(pb::process::PRODUCING);
        craft.set_processoutput(pb::process::TO_CRAFT);
        craft.set_spec(kGoldFromOre);
        craft.set_value(1);
        craft.set_starttimems(kStartTimeMs);
        // The craft runs for 600,000 ms, ten minutes from the start, which leaves it in production
        // while the tabs are visited.
        craft.set_finishtimems(kStartTimeMs + 600'000);
        const cm::Location neighbour = sandbox::citiesInJar(realm, 0, 0).at(0);
        go::SpotInfo& spot = *realm.city().add_spots();
        // The same neighbouring city serves as the spot's owner and as its place. The cooldown is
        // then set on the place alone, after the copy, which would otherwise overwrite it.
        spot.set_id(kSpotId);
        *spot.mutable_owner() = neighbour;
        *spot.mutable_spot() = neighbour;
        spot.mutable_spot()->set_cooldowntill(kStartTimeMs + 7'200'000);
    });
    enterCity();
    openFromHud();
    // The window opens on tab 0, so the round starts at tab 1 and comes to 0 last: each tap is
    // then a real change of tab, and the return to the first tab is tested too.
    for (size_t tab : {1u, 2u, 3u, 0u}) {
        selectTab(tab);
        EXPECT_EQ(manager().getSelectedTabIndex(), static_cast<int>(tab));
        if (tab == 2) {
            EXPECT_TRUE(driver_.shows("ArmyInfoWindow/300")) << "the altar makes 300 gold";
            EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Besieged by")) << "the spot's owner";
        }
        shot("army-window-tab-" + std::to_string(tab));
    }

    server().drop();
    // After the connection is cut the client may offer a restart or connect again by itself. Both
    // waits accept either outcome, and the restart button is tapped only if it is there.
    driver_.waitUntil([&] { return driver_.shows("buttonRestart") || server().connectionCount() > 0; });
    engine::TouchDispatcher::instance().cancelTouches();
    driver_.waitUntil([&] { return driver_.shows("buttonRestart") || driver_.shows("CityView"); });
    if (driver_.shows("buttonRestart")) {
        driver_.tap("buttonRestart");
    }
    awaitCity();
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(ArmyWindowJourney, WithoutAClanTheStrengtheningSaysSoAndSendsNothing) {
    server().with([](sandbox::Realm& realm) {
        for (pb::guild::Guild& clan : *sandbox::clans(realm).mutable_guilds()) {
            auto& members = *clan.mutable_members_();
            // remove_if moves the members to be kept to the front and erase cuts off the rest. All
            // clans are gone through, so the test need not know which one the player belongs to.
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [&](const auto& member) { return member.id() == realm.user().id(); }),
                          members.end());
        }
        return 0;
    });
    enterCity();
    openFromHud();
    driver_.tap("ArmyInfoWindow/Ask the clan");
    driver_.wait("DialogWindow");
    EXPECT_TRUE(driver_.shows("DialogWindow/No clan"));
    shot("army-window-no-clan");
    driver_.tap("DialogWindow/OK");
    driver_.advance(0.5f);
    settle();
    EXPECT_FALSE(driver_.shows("DialogWindow"));
    EXPECT_TRUE(windowIsOpen());
    EXPECT_TRUE(server().received<proto::GuildGetArmyHelp_in>().empty());
}

TEST_F(ArmyWindowJourney, InAClanTheStrengtheningAsksItOnceForAllArmies) {
    enterCity();
    openFromHud();
    // The green background is checked before the tap, so that the grey one found later is known to
    // come from the request.
    EXPECT_EQ(manager().getArmyStrengtheningButtonManager()->getBackgroundSpriteName(),
              LabelButtonManager::kGreenBackground)
        << "with an army out, the button is live";
    driver_.tap("ArmyInfoWindow/Ask the clan");
    settle();
    const auto asked = server().received<proto::GuildGetArmyHelp_in>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].armyid(), 1);

    // The button greys as soon as the clan has been asked, without a change of tab, and stays so after a restart.
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Your clan has been asked for help"));
    EXPECT_EQ(manager().getArmyStrengtheningButtonManager()->getBackgroundSpriteName(),
              LabelButtonManager::kGrayBackground)
        << "the button greys while the clan is asked";

    // The login starts over and the loading scene replaces the city, so the button met afterwards
    // is grey from the loaded state and not from what the earlier window remembered. The request
    // count of 1 at the end shows that nothing was sent again.
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, "");
    driver_.wait("LoadingScene");
    awaitCity();
    openFromHud();
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Your clan has been asked for help"));
    EXPECT_EQ(manager().getArmyStrengtheningButtonManager()->getBackgroundSpriteName(),
              LabelButtonManager::kGrayBackground);
    EXPECT_EQ(server().received<proto::GuildGetArmyHelp_in>().size(), 1u);
}

constexpr char kAsked[] = "Your clan has been asked for help";

/// A header's button after the clan was asked: its long words stand at least `share` as high as the header's words
/// `beside` them, whole on the button, and the button leaves `clear` free.
void expectTheAskedButtonReads(drive::Driver& driver, const std::string& button, const std::string& beside,
                               const std::string& clear, float share) {
    const engine::Node* words = driver.find(button + "/" + kAsked);
    const engine::Node* header = driver.find(beside);
    const engine::Node* buttonNode = driver.find(button);
    const engine::Node* clearNode = driver.find(clear);
    // All four nodes are checked before they are dereferenced. A failure ends this helper but not
    // the test that called it.
    ASSERT_TRUE(words && header && buttonNode && clearNode);
    // The boxes come from the pixels drawn, with texts and pictures measured apart, so the
    // button's own box is not widened by words that run over its edge. With a share of 0.9 and a
    // header 20 px high, the words must be at least 18 px high.
    const engine::Rect wordsBox = DrawnPixels(*words, {}, DrawnPixels::Of::Texts).box();
    const engine::Rect headerBox = DrawnPixels(*header, {}, DrawnPixels::Of::Texts).box();
    const engine::Rect buttonBox = DrawnPixels(*buttonNode, {}, DrawnPixels::Of::Pictures).box();
    EXPECT_GE(wordsBox.size.height, headerBox.size.height * share)
        << "the words are " << wordsBox.size.height << " px high, the header's " << headerBox.size.height;
    // The intersection equals the words' box only if the words lie wholly inside the button; a
    // single pixel outside makes it smaller.
    EXPECT_EQ(buttonBox.intersection(wordsBox), wordsBox) << "the words stand on their button";
    EXPECT_FALSE(DrawnPixels(*buttonNode).meets(DrawnPixels(*clearNode))) << "the button leaves " << clear << " free";
}

/// The player asks the clan from the army window's header, and from the older army centre, which another player's
/// city opens on its camps tab, where the button's words change as the armies tab is shown again.
class AskedClanJourney : public ArmyWindowJourney {
protected:
    void askFromTheArmyWindow() {
        enterCity();
        openFromHud();
        driver_.tap("ArmyInfoWindow/Ask the clan");
        settle();
        driver_.advance(0.2f);
        expectTheAskedButtonReads(driver_, "ArmyInfoWindow/armyStrengtheningButton", "ArmyInfoWindow/armyTitleLabel",
                                  "ArmyInfoWindow/armyCountLabel", 0.9f);
    }

    void askFromTheOlderCentre() {
        enterCity();
        AdvancedWindow* centre = ArmyCenterView::openWindow(ArmyCenterView::STATE_CAMPS);
        ASSERT_TRUE(centre);
        settle();
        const auto tab = [&](ArmyCenterView::ArmyCenterState state) {
            // The tab is looked up at each call, so the lambda keeps no pointer to a tab while the
            // window changes around it.
            driver_.tap(*centre->getTabById(state));
            settle();
        };
        tab(ArmyCenterView::STATE_ARMIES);
        driver_.tap("AdvancedWindow/Ask the clan");
        settle();
        tab(ArmyCenterView::STATE_EXPEDITIONS);
        tab(ArmyCenterView::STATE_ARMIES);
        // The title takes four fifths of the button beside its icon, and the bar's room is short of that on a small
        // screen.
        expectTheAskedButtonReads(driver_, "AdvancedWindow/buttonHelp", "AdvancedWindow/labelArmiesCount",
                                  "AdvancedWindow/labelArmiesCount", 0.8f);
    }
};

// Base classes are constructed in the order listed, so ScreenOf is in place before the journey's
// fixture is built. With the two swapped, the fixture would be built first.
class SmallAskedClanJourney : ScreenOf<k1176x664>, public AskedClanJourney {};
class CornerAskedClanJourney : ScreenOf<k2220x1080>, public AskedClanJourney {};

// The helper holds all the checks; this test and the three after it choose the screen and name the
// picture.
TEST_F(SmallAskedClanJourney, TheArmyWindowSaysItAsLargeAsItsHeader) {
    askFromTheArmyWindow();
    shot("army-window-asked-small");
}

TEST_F(CornerAskedClanJourney, TheArmyWindowSaysItAsLargeAsItsHeader) {
    askFromTheArmyWindow();
    shot("army-window-asked-corner");
}

TEST_F(SmallAskedClanJourney, TheOlderCentreSaysItAsLargeAsItsCountLine) {
    askFromTheOlderCentre();
    shot("army-centre-asked-small");
}

TEST_F(CornerAskedClanJourney, TheOlderCentreSaysItAsLargeAsItsCountLine) {
    askFromTheOlderCentre();
    shot("army-centre-asked-corner");
}

class SmallArmyWindowJourney : ScreenOf<k1176x664>, public ArmyWindowJourney {};

TEST_F(SmallArmyWindowJourney, TheExpeditionsTabSaysFromWhichTownHallLevelTheFindersSpotsCanBeSent) {
    // Lowers the hall from the fixture's level 6 to 3, below the level 5 that the expected words
    // name. It is done before the city is entered, so the client loads the lower level.
    server().with([](sandbox::Realm& realm) { realm.city().mutable_building(kHall)->set_level(3); });
    enterCity();
    openFromHud();
    selectTab(1);
    // The tab counts a slot before the level, and points to the finder, whose tab names the level.
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/0/1"));
    EXPECT_TRUE(driver_.shows(
        "ArmyInfoWindow/Expeditions open at town hall level 5. Each has its own slot, apart from your armies."))
        << driver_.dump();
    shot("army-window-expeditions-before-level-5");
}

TEST_F(SmallArmyWindowJourney, TheOlderCentreSaysFromWhichTownHallLevelExpeditionsOpenOnce) {
    server().with([](sandbox::Realm& realm) { realm.city().mutable_building(kHall)->set_level(3); });
    enterCity();
    AdvancedWindow* centre = &openOlderCentreAt(ArmyCenterView::STATE_EXPEDITIONS);
    shot("army-centre-expeditions-before-level-5");
    // Its count line says that they are closed, and the row of their slots when they open.
    EXPECT_TRUE(driver_.shows("AdvancedWindow/Expeditions are not open yet.")) << driver_.dump();
    // A row's words are a label each: the window's words, read in order.
    std::string words;
    // Held in a std::function because the lambda calls itself through its captured name. An
    // invisible node ends the walk for its whole subtree, so words that the player cannot see are
    // not counted.
    const std::function<void(const engine::Node&)> read = [&](const engine::Node& node) {
        if (!node.isVisible()) {
            return;
        }
        if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
            // A space is added unless the label already ends in one, so labels standing side by
            // side do not run together: "town" and "hall" become "town hall ", and the phrase can
            // be searched for.
            words += label->text() + (label->text().ends_with(' ') ? "" : " ");
        }
        for (const engine::Node* child : node.children()) {
            read(*child);
        }
    };
    read(*centre);
    int told = 0;
    // Each search begins one character past the last find, so all places are counted. A window
    // that names the level both in its count line and in the row of slots would give 2 and fail.
    for (size_t at = words.find("town hall level 5"); at != std::string::npos;
         at = words.find("town hall level 5", at + 1)) {
        ++told;
    }
    EXPECT_EQ(told, 1) << words;
}

TEST_F(SmallArmyWindowJourney, AClanIsNotAskedToHelpArmiesThatAreAllAtHomeAndTheButtonDoesNotLookLive) {
    server().with([](sandbox::Realm& realm) { realm.city().mutable_attackarmies(0)->set_back(true); });
    enterCity();
    openFromHud();
    ASSERT_TRUE(march()->isAlreadyAtHome());
    EXPECT_EQ(manager().getArmyStrengtheningButtonManager()->getBackgroundSpriteName(),
              LabelButtonManager::kGrayBackground)
        << "with no army out, the button greys";
    shot("army-window-all-at-home");
    // In this window the grey button still answers a tap: it sends nothing and gives its reason in
    // a toast. The older centre differs, as its button is disabled.
    driver_.tap("ArmyInfoWindow/Ask the clan");
    settle();
    EXPECT_TRUE(server().received<proto::GuildGetArmyHelp_in>().empty()) << "a request of the day would be spent";
    EXPECT_THAT(toasts(driver_), testing::Contains("No army is out in the world."));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Ask the clan"));
}

TEST_F(SmallArmyWindowJourney, TheGreyButtonOfAClanAlreadyAskedSaysSoAndAsksNoMore) {
    enterCity();
    openFromHud();
    driver_.tap("ArmyInfoWindow/Ask the clan");
    settle();
    // The six seconds let the toasts of the first request run out. The ASSERT proves that they
    // have, so the same words found later must come from the second tap.
    driver_.advance(6);
    ASSERT_THAT(toasts(driver_), testing::Not(testing::Contains(kAsked)));

    // Tapped by its node name, as its words are no longer "Ask the clan" after the first request.
    driver_.tap("ArmyInfoWindow/armyStrengtheningButton");
    settle();
    EXPECT_EQ(server().received<proto::GuildGetArmyHelp_in>().size(), 1u) << "the clan is asked once";
    EXPECT_THAT(toasts(driver_), testing::Contains(kAsked));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Your clan has been asked for help"));
    shot("army-asked-again");
}

TEST_F(SmallArmyWindowJourney, TheOlderCentreSpendsNoRequestOnArmiesThatAreAllAtHome) {
    server().with([](sandbox::Realm& realm) { realm.city().mutable_attackarmies(0)->set_back(true); });
    enterCity();
    openOlderCentreAt(ArmyCenterView::STATE_ARMIES);
    shot("army-centre-all-at-home");
    // A dynamic_cast of a null pointer gives null, so the one check below covers both a missing
    // node and a node that is not a Button.
    auto* button = dynamic_cast<engine::Button*>(driver_.find("AdvancedWindow/buttonHelp"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled()) << "with no army out, Ask the clan looks live";
    // A finger on the greyed button.
    driver_.tap(button->toWorld(button->contentSize().center()));
    settle();
    EXPECT_TRUE(server().received<proto::GuildGetArmyHelp_in>().empty()) << "a request of the day was spent";
}

TEST_F(ArmyWindowJourney, AClanWithNoHelpLeftIsToldOnceWhereverTheHelpWasAsked) {
    // Two refusals are set up because the help is asked twice, first from the older centre and
    // then from the army window.
    server().refuse(proto::GuildGetArmyHelp, cm::GUILD_ASK_BUFF_OVER);
    server().refuse(proto::GuildGetArmyHelp, cm::GUILD_ASK_BUFF_OVER);
    constexpr char kNoHelpLeft[] = "You cannot ask your clan for more help today.";
    enterCity();

    // The older army centre, which another player's city opens, tells it in an alert above itself.
    AdvancedWindow* centre = ArmyCenterView::openWindow(ArmyCenterView::STATE_ARMIES);
    settle();
    driver_.tap("AdvancedWindow/Ask the clan");
    settle();
    EXPECT_TRUE(driver_.shows(std::string("AlertBox/") + kNoHelpLeft));
    driver_.tap("AlertBox/OK");
    settle();
    // The words are looked for without a window's name in front, so a copy left standing elsewhere
    // would be found too.
    EXPECT_FALSE(driver_.shows(kNoHelpLeft)) << "no second note of it stands beneath";
    EXPECT_FALSE(driver_.shows("DialogWindow"));
    EXPECT_TRUE(driver_.shows("AdvancedWindow/Ask the clan")) << "the window that asked stays";
    // Takes the older centre away so that the army window is tested alone. The pointer is not used
    // after this.
    centre->removeFromParent();
    settle();

    // The army window, of the newer kind, has it from the shared dialog alone.
    openFromHud();
    driver_.tap("ArmyInfoWindow/Ask the clan");
    driver_.wait("DialogWindow");
    EXPECT_TRUE(driver_.shows(std::string("DialogWindow/") + kNoHelpLeft));
    EXPECT_FALSE(driver_.shows("AlertBox"));
    driver_.tap("DialogWindow/OK");
    settle();
    EXPECT_FALSE(driver_.shows(kNoHelpLeft));
    EXPECT_TRUE(windowIsOpen());
}

TEST_F(ArmyWindowJourney, GoingToACampOpensTheMapAtIt) {
    server().with([](sandbox::Realm& realm) { *realm.city().add_owned() = campAt1234x56(); });
    enterCity();
    openFromHud();
    selectTab(2);
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/x: 1234 y: 0056"));
    driver_.tap("ArmyInfoWindow/Go to");
    driver_.waitUntil([] { return MapView::current() && MapView::current()->isRunning(); });
    settle();
    const auto jars = server().received<proto::GetJarData_in>();
    ASSERT_FALSE(jars.empty());
    // The map is asked for in jars of ten by ten places: 1234 / 10 = 123 and 56 / 10 = 5, the
    // remainders dropped. The first request is the one checked, so the map must open at the camp
    // and not go there by way of another place.
    EXPECT_EQ(jars[0].x(), 123);
    EXPECT_EQ(jars[0].y(), 5);
    EXPECT_FALSE(windowIsOpen());
}

TEST_F(ArmyWindowJourney, EnteringAHeldCampOpensItsAltarOverTheWindow) {
    server().with([](sandbox::Realm& realm) { *realm.city().add_owned() = campAt1234x56(); });
    enterCity();
    openFromHud();
    selectTab(2);
    driver_.tap("ArmyInfoWindow/Enter");
    driver_.wait("AltarView");
    shot("army-window-altar");
    EXPECT_TRUE(windowIsOpen()) << "the army window waits under the altar";
}

TEST_F(ArmyWindowJourney, AHeldCampsAltarIsKeptByTheCityButNotDrawnInIt) {
    server().with([](sandbox::Realm& realm) {
        go::Tower camp = campAt1234x56();
        // The altar is moved to small coordinates that could pass for a place inside the city. At
        // (1234, 56) an altar drawn by mistake might stand far out of sight.
        camp.mutable_altar()->set_x(7);
        camp.mutable_altar()->set_y(5);
        *realm.city().add_owned() = camp;
    });
    enterCity();
    const Building* altar = Client::sharedInstance()->getCurCity()->getBuildingByID(300);
    ASSERT_TRUE(altar) << "the altar's crafts are the city's";
    EXPECT_FALSE(altar->getBuildingView()) << "a camp at (7, 5) puts nothing on the city's ground";
    shot("city-with-a-held-camp");
}

TEST_F(ArmyWindowJourney, TheMapsArmyButtonOpensTheWindowOverTheMap) {
    enterCity();
    driver_.tap("mapButton");
    driver_.waitUntil([] { return MapView::current() && MapView::current()->isRunning(); });
    settle();
    driver_.tap("armyButton");
    driver_.wait("ArmyInfoWindow");
    // The map has a state of its own while the window stands over it, so both are checked: here
    // the window's opening changes the state, and after going back the window must be gone and the
    // state be Look again.
    EXPECT_TRUE(MapView::current()->isInState(MapStateId::CommandCenter));
    EXPECT_EQ(manager().getSelectedTabIndex(), ArmyInfoWindowManager::kArmiesTab);
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/X: 0012 Y: 0345"));
    shot("army-window-over-map");

    driver_.back();
    driver_.advance(0.5f);
    EXPECT_FALSE(windowIsOpen());
    EXPECT_TRUE(MapView::current()->isInState(MapStateId::Look)) << "closing the window returns the map to its look";
}

}  // namespace
