/*
 * Drives the city, the map and several windows to check that the tutorial guide records which
 * screen is up, finds nodes by text selectors and holds touches back with its arrows. A test
 * enters the city, opens a screen, lets it settle, then compares what a selector returns with the
 * node the screen itself hands out. Arrow tests send touches straight to the guide and see which
 * get through. The guide, the client and the current view are shared objects, so the fixture's
 * helpers rely on the city having been entered first.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "sandbox/features/Fights.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/hud/HudButtons.h"
#include "screens/map/MapView.h"
#include "screens/nickname/NickChangeView.h"
#include "screens/notice/NotificationTroll.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/post/CityStatePost.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewLetterCellFight.h"
#include "screens/post/PostViewTable.h"
#include "screens/speedup/SpeedupItemCell.h"
#include "screens/speedup/SpeedupView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/GuideElementsFind.h"
#include "support/JourneyTest.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

using Argument = GuideElementsFind::Argument;
using TutorialStep::Act;
using TutorialStep::Highlighting;

// The first two are type ids, and 1702 is written again inside the query strings below. The third
// is passed as the id of one building, so the two kinds must not be swapped.
constexpr int64_t kHall = 1702;
constexpr int64_t kLantern = 3102;
constexpr int kBarracks = 1;

// Fields not set here keep the defaults of Act. The list is taken by value and moved into place,
// which lets callers write it in braces.
Act actOf(bool blocking, std::vector<Highlighting> highlightings) {
    Act act;
    act.blocking = blocking;
    act.highlightings = std::move(highlightings);
    return act;
}

engine::Node* find(const std::string& selector) {
    return GuideElementsFind::getElement(selector);
}

// The kind does not follow the order of words in the argument: when a table cell and a button are
// both named the button wins, although it stands second. In "tablecell==0&&button==hire" both
// words and their "==" are cut out, leaving "0&&hire". An argument without a known word gives None
// and comes back whole.
TEST(GuideSelector, ArgumentsAreReadByTheirFirstKnownWord) {
    const struct {
        const char* argument;
        Argument kind;
        const char* reference;
    } cases[] = {
        {"button==upgrade", Argument::Button, "upgrade"},
        {"tablecell==2", Argument::TableCell, "2"},
        {"tab==3", Argument::Tab, "3"},
        {"tablecell==0&&button==hire", Argument::Button, "0&&hire"},
        {"item==77", Argument::Item, "77"},
        {"mapx==70", Argument::MapX, "70"},
        {"mapy==45.5", Argument::MapY, "45.5"},
        {"type==building", Argument::Type, "building"},
        {"level==2", Argument::None, "level==2"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(GuideElementsFind::getInterfaceTypeForStatement(each.argument), each.kind) << each.argument;
        EXPECT_EQ(GuideElementsFind::getInterfaceRefForStatement(each.argument), each.reference) << each.argument;
    }
}

/// A player in the idle city, with the guide on it.
class GuideJourney : public JourneyTest {
protected:
    static CityView& scene() { return *CityView::current(); }
    static GuideController& guide() { return *GuideController::sharedInstance(); }
    // Goes from the type id to the building and on to its view, so a building of that type must
    // stand in the current city.
    static CityBuildingView& buildingView(int64_t typeId) {
        return *Client::sharedInstance()->getCurCity()->getBuildingByTypeID(typeId)->getBuildingView();
    }

    /// Whether a tap there reaches the scene; the guide remembers where it began.
    bool passes(engine::Point world) {
        engine::Touch touch(world);
        // The guide answers true when it keeps the touch for itself, hence the negation. The call
        // also changes what getLastTouchId() returns, so that id is read right after the passes()
        // it belongs to.
        const bool claimed = guide().touchBegan(touch);
        return !claimed;
    }
    // The centre is in the node's own coordinates and has to become a world point, which is what
    // passes() takes.
    static engine::Point middleOf(const engine::Node& node) { return node.toWorld(node.contentSize().center()); }

    // Loads the window directly, without going through a building. Both ends of the progress come
    // from one reading of the clock, so its length is exactly 600'000 and it has only just begun.
    void openSpeedup() {
        const int64_t now = ProcessCenter::now();
        SpeedupView::Load()->setProgressSettings("Barracks", kBarracks, cm::OT_BUILDING, now, now + 600'000, 0, 0);
        driver_.wait("SpeedupView");
        settle();
        driver_.advance(0.5f);
    }
};

TEST_F(GuideJourney, OnTheCitySelectorsNameItsButtonsAndTurnItsCamera) {
    enterCity();
    ASSERT_EQ(guide().getCurrentState(), TutorialStep::GameStateLook);
    EXPECT_EQ(find("find( button == map )"), scene().getHud().getMapButton());
    // The comparison above would also hold if both sides were null, so the button's existence is
    // checked by itself.
    EXPECT_NE(find("find(button==map)"), nullptr);
    EXPECT_EQ(find("find(button==quest)"), scene().getHud().getNotificationTroll());
    // The first lacks the find(...) around it. The others are well formed but name nothing in the
    // city; the home button, for one, belongs to the map.
    for (const char* nothing : {"button==map", "find(button==upgrade)", "find(button==home)", "find(tab==1)"}) {
        EXPECT_EQ(find(nothing), nullptr) << nothing;
    }

    LayerPanZoom& camera = *scene().getZoomedLayer();
    const engine::Point before = camera.position();
    EXPECT_EQ(find("find(mapy==45)"), nullptr);
    driver_.advance(2);
    EXPECT_EQ(camera.position(), before) << "map y is read from the second argument only";
    // A camera selector returns null even when it works, so its effect shows only in the layer's
    // position. The two seconds give the camera time to move.
    EXPECT_EQ(find("find(mapx==70,mapy==45)"), nullptr);
    driver_.advance(2);
    EXPECT_NE(camera.position(), before);
}

// Three screens take turns as the guide's recorded object, and each of the first two is left
// before the next one opens.
TEST_F(GuideJourney, OnARecordedWindowSelectorsNameItsButtonsAndCells) {
    enterCity();
    openSpeedup();
    ASSERT_EQ(guide().getCurrentState(), TutorialStep::GameStateSpeedup);
    // Casting to a reference throws std::bad_cast if the guide has recorded some other object, so
    // the lines below can rely on the type.
    auto& speedup = dynamic_cast<SpeedupView&>(*guide().getCurrentObject());
    EXPECT_EQ(find("find(button==speedup)"), speedup.getButtonSpeedup());
    auto* row = dynamic_cast<SpeedupItemCell*>(speedup.getTmpCellAtIndex(0));
    ASSERT_TRUE(row) << "the sample player holds speed-up items";
    EXPECT_EQ(find("find(tablecell==0,button==use)"), row->getButtonUse());
    EXPECT_EQ(find("find(tablecell==0,button==hire)"), nullptr) << "an unknown word falls through to the city";
    EXPECT_EQ(find("find(tablecell==999,button==use)"), nullptr);
    driver_.back();
    settle();

    // The type is set before the state is entered, so that placement starts with this building.
    scene().getStateBuildingBuild()->setBuildingTypeID(kLantern);
    scene().setState(CityStateId::BuildingBuild);
    driver_.advance(0.5f);
    ASSERT_EQ(guide().getCurrentState(), TutorialStep::GameStateBuildingBuild);
    engine::Node* ok = find("find(button==ok)");
    // Checked apart from the comparison, because two nulls would count as equal.
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok, scene().getStateBuildingBuild()->getConfirmButton());
    // Gives the placement up without building, so the city is free again for the nickname window.
    scene().getStateBuildingBuild()->rejectBuild();
    settle();

    scene().onChangeNickClick();
    driver_.wait("NickChangeView");
    settle();
    ASSERT_EQ(guide().getCurrentState(), TutorialStep::GameStateNickChange);
    auto& nick = dynamic_cast<NickChangeView&>(*guide().getCurrentObject());
    EXPECT_EQ(find("find(button==yes)"), nick.getDoneButton());
    EXPECT_EQ(find("find(button==speedup)"), nullptr) << "the speed-up window is no longer recorded";
}

TEST_F(GuideJourney, InTheMailTheReportsOpenFightAndTheFramesCloseButtonAreFound) {
    enterCity();
    // The tab is chosen before the state opens the mail, so that row 0 of the list is a battle
    // report.
    scene().getStatePost()->init(PostView::kBattlesTab);
    scene().setState(CityStateId::Post);
    driver_.wait("PostView");
    settle();
    driver_.advance(0.5f);
    ASSERT_EQ(guide().getCurrentState(), TutorialStep::GameStatePost);
    auto& post = dynamic_cast<PostView&>(*guide().getCurrentObject());
    auto* report = dynamic_cast<PostViewLetterCellFight*>(post.getLetterTable()->getTableView()->cellAtIndex(0));
    ASSERT_TRUE(report) << "a new player's first report";
    EXPECT_EQ(find("find(tablecell==0,button==result)"), report->getOpenFight());
    EXPECT_EQ(find("find(tablecell==0)"), nullptr) << "a cell needs its button";
    engine::Node* close = find("find(button==close)");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close, post.getParentWindow()->getCloseButton());
}

TEST_F(GuideJourney, AReplaysResultIsRecordedWithItsNodeAndNamesItsCloseButton) {
    enterCity();
    // The news may or may not be up. If it is, it is closed before the mail button is tapped.
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    driver_.tap("AdvancedWindow/Battles");
    settle();
    driver_.tap("openFight");
    settle();
    auto& replay = driver_.wait<ArmyResultAnimationView>("ArmyResultAnimationView");
    // A freshly loaded replay counts as no screen of its own, though it opens on its result.
    EXPECT_EQ(guide().getCurrentState(), TutorialStep::GameStateNone);
    // The object and the layer are already the replay while the state is still None: recording a
    // window and naming its screen are separate. With no screen named, the close selector gives
    // null.
    EXPECT_EQ(guide().getCurrentObject(), &replay);
    EXPECT_EQ(guide().getCurrentLayer(), &replay);
    EXPECT_EQ(find("find(button==close)"), nullptr);

    // Played through, its result is the replay's screen. No guide arrow holds its buttons back.
    guide().setNode(nullptr);
    driver_.tap("replayButton");
    driver_.advance(0.5f);
    EXPECT_EQ(replay.currentRound(), 0);
    // The replay counts rounds from zero, so a log of five rounds ends at 4. The figure comes from
    // the log on the sandbox server, not from the view under test.
    const int last =
        game_.server().with([](sandbox::Realm& realm) { return sandbox::foughtLog(realm, "1001")->rounds_size() - 1; });
    // At most 200 steps of half a second, or 100 seconds of play. A replay that stalls leaves the
    // loop and fails the assertion after it.
    for (int i = 0; i < 200 && replay.currentRound() < last; ++i) {
        driver_.advance(0.5f);
    }
    ASSERT_EQ(replay.currentRound(), last);
    EXPECT_EQ(guide().getCurrentState(), TutorialStep::GameStateBattleReplay);
    EXPECT_EQ(guide().getCurrentObject(), &replay);
    EXPECT_EQ(guide().getCurrentLayer(), &replay);
    EXPECT_EQ(find("find(button==close)"), replay.getCloseButton());
}

TEST_F(GuideJourney, OnTheMapSelectorsNameTheArmyAndHomeButtons) {
    enterCity();
    driver_.tap("mapButton");
    driver_.waitUntil([] {
        // A map view can exist before it runs or has its object layer, so the condition asks for
        // all three. Null comes first because the condition may be asked before there is a map.
        const MapView* map = MapView::current();
        return map && map->isRunning() && map->getObjectLayer() != nullptr;
    });
    settle();
    const MapView& map = *MapView::current();
    EXPECT_EQ(guide().getMapView(), &map);
    EXPECT_EQ(find("find(button==home)"), map.getCityButton());
    EXPECT_EQ(find("find(button==army)"), map.getArmyButton());
    // Rules out that the home button and its selector agreed only by both being null.
    EXPECT_NE(find("find(button==home)"), nullptr);
    EXPECT_EQ(find("find(button==map)"), nullptr);
}

TEST_F(GuideJourney, TheMapsNotificationsAreRecordedWithoutAnObjectAndTakeTheArrowsAway) {
    enterCity();
    driver_.tap("mapButton");
    driver_.waitUntil([] {
        const MapView* map = MapView::current();
        return map && map->isRunning() && map->getObjectLayer() != nullptr;
    });
    settle();
    MapView& map = *MapView::current();
    // A plain arrow, added without an Act and tied to the city button; the army button then serves
    // as a place outside it.
    guide().addArrow(90, map.getCityButton(), {}, 4, {}, false, true, false);
    driver_.advance(0.5f);
    const engine::Point elsewhere = middleOf(*map.getArmyButton());
    ASSERT_FALSE(passes(elsewhere)) << "a blocking arrow keeps the rest of the map away";

    map.onNotificationsPress();
    driver_.wait("NotificationsView");
    EXPECT_EQ(guide().getCurrentState(), TutorialStep::GameStateNotifications);
    EXPECT_EQ(guide().getCurrentObject(), nullptr);
    EXPECT_TRUE(passes(elsewhere)) << "the built-in tutorial was asked to play, which takes the arrows away";
    driver_.advance(1);
    shot("map-notifications");
}

TEST_F(GuideJourney, AnActPointsAtWhatItsQueriesAndSelectorsFind) {
    enterCity();
    const engine::Point atMap = middleOf(*scene().getHud().getMapButton());
    Act act = actOf(true, {{.id = 3, .buildingQuery = "building(type==1702)", .angle = 90}});
    guide().addArrow(act, false);
    // The camera glides to the hall; its hint area starts at the middle of its foot.
    driver_.advance(2);
    const CityBuildingView& hall = buildingView(kHall);
    // A node's position is in its parent's coordinates, so the parent converts it. The 5 moves the
    // point off the foot's edge into the hint area.
    const engine::Point atHall = hall.parent()->toWorld(hall.position()) + engine::Point{0, 5};
    shot("guide-act-building");
    EXPECT_TRUE(passes(atHall));
    // A touch let through at a highlighting leaves that highlighting's id, here 3. A touch that
    // was held back leaves 0.
    EXPECT_EQ(guide().getLastTouchId(), 3);
    EXPECT_FALSE(passes(atMap)) << "a blocking act keeps the rest of the screen away";
    EXPECT_EQ(guide().getLastTouchId(), 0);

    // A later arrow of the same highlighting replaces the earlier one.
    act.highlightings[0].elementSelector = "find(button==map)";
    guide().addArrow(act, false);
    driver_.advance(0.5f);
    // The highlighting still carries its building query, yet the button is now open and the hall
    // closed, the reverse of before.
    EXPECT_TRUE(passes(atMap));
    EXPECT_EQ(guide().getLastTouchId(), 3);
    EXPECT_FALSE(passes(atHall));

    // Without showing, the camera only turns to the building.
    guide().removeArrows();
    LayerPanZoom& camera = *scene().getZoomedLayer();
    // The camera is first put over another building, so that turning back to the hall changes its
    // position.
    camera.fastLookTo(buildingView(kLantern).position());
    const engine::Point away = camera.position();
    guide().addArrow(actOf(true, {{.id = 5, .buildingQuery = "building(type==1702)", .show = false}}), false);
    driver_.advance(2);
    EXPECT_NE(camera.position(), away);
    // The act is marked as blocking, but with nothing shown it holds no touch back and leaves no
    // id.
    EXPECT_TRUE(passes(atMap));
    EXPECT_EQ(guide().getLastTouchId(), 0);

    // Queries and selectors that find nothing add nothing.
    guide().addArrow(
        actOf(true, {{.id = 6, .buildingQuery = "building(type==99)", .elementSelector = "find(button==home)"},
                     {.id = 7, .buildingQuery = "camp(type==1)"}}),
        true);
    // No building of type 99 is found, the city has no home button, and "camp" is not the query
    // word used for buildings. With nothing to point at, even a blocking act leaves the screen
    // open.
    EXPECT_TRUE(passes(atMap));
    EXPECT_EQ(guide().getLastTouchId(), 0);
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(GuideJourney, ATimedActGoesAfterThreeSeconds) {
    enterCity();
    const engine::Point atMap = middleOf(*scene().getHud().getMapButton());
    // The second argument makes the act a timed one; it is false in the acts that stay.
    guide().addArrow(actOf(true, {{.id = 2, .elementSelector = "find(button==quest)", .angle = 180}}), true);
    driver_.advance(0.5f);
    EXPECT_FALSE(passes(atMap));
    // Together with the half second above, 3.5 seconds have passed since the act was added, just
    // beyond its three.
    driver_.advance(3);
    EXPECT_TRUE(passes(atMap));
}

}  // namespace
