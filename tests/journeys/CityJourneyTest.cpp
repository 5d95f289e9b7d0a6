/*
 * Plays through the city with a sandbox server at the other end: a test sets up the realm, enters
 * the city, acts by taps, keys or commands, and then compares the screen, the client's model and
 * the messages that the server received. Realm changes made before enterCity() are part of the
 * city that loads; later ones must also be pushed as an update for the client to learn of them. A
 * few tests instead change the client's City directly, which leaves the server's copy as it was.
 * CityJourney holds the shared helpers, and the two small states above it stand in for open
 * windows.
 */
#include <SDL.h>
#include <gmock/gmock.h>

#include "engine/input/InputTranslator.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "logic/command/BuildingCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityTerrain.h"
#include "screens/city/CityView.h"
#include "screens/city/CityWindowState.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/GridObjectView.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/city/walker/AnimationMovingView.h"
#include "screens/city/walker/AnimationNetModel.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "support/TestScreen.h"
#include "ui/widget/alert/AlertBox.h"

namespace {

using engine::Point;
using testing::ElementsAre;

// These serve both as building ids, in getBuildingByID, and as positions in the realm's list, in
// mutable_building(kGoldMine) and building(kBarracks). The sandbox's city must therefore keep
// these buildings at the position equal to their id.
constexpr int kBarracks = 1;
constexpr int kGoldMine = 6;
constexpr int kOreMine = 7;
constexpr TextId kStorageFullText{1702890};

// RestlessState and a listener on stateChangedSignal both write here, so that one list shows the
// order of callbacks and signals against each other.
std::vector<std::string> calls;

/// Returns to the look state while it is being left, as the states of the window framework do.
class RestlessState : public CityState {
public:
    using CityState::CityState;

    void onIn() override { calls.push_back("in"); }
    // offInfo() asks for the look state from inside the switch that is already leaving this one.
    // The scene must not call onLeave() again for that nested switch, or the two would recurse.
    void onLeave() override {
        calls.push_back("leave");
        offInfo();
    }
    std::string toString() const override { return "restless"; }
};

// The least window that a test can open: an empty node of 400 x 300 in the old framework's frame.
// Setting it as the scene's state takes the city out of its look state without any server traffic.
class FramedState : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override {
        auto* content = engine::create<engine::Node>();
        content->setContentSize({400, 300});
        showFramed(content, cityView_->getBottomScreenCenter());
    }
};

class CityJourney : public JourneyTest {
protected:
    // The news would open by themselves.
    CityJourney() { Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs); }

    // Looked up anew on each call, because a restart after a dropped connection replaces the view.
    // A reference kept across server().drop() would dangle; hold an engine::Weak instead.
    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static CityBuildingView& viewOf(int id) { return *city().getBuildingByID(id)->getBuildingView(); }
    static int64_t gold() { return city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD); }

    // Call it before enterCity(), as it changes the realm without pushing an update. Walkers take
    // taps too, so one that strolls in front of a mine could catch the tap meant for the mine.
    void removeWalkers() {
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }

    /// Changes the gold mine's process on the server, and tells the client.
    void changeGoldMine(void (*change)(pb::process::Process& mining, int64_t nowMs)) {
        // The change is a plain function pointer, so callers can pass only lambdas without
        // captures; the server's clock reaches them as nowMs. The assertion returns from this
        // lambda alone, and the caller's test runs on after a failure.
        server().with([change](sandbox::Realm& realm) {
            go::Building& mine = *realm.city().mutable_building(kGoldMine);
            ASSERT_EQ(mine.processes_size(), 1);
            pb::process::Process& mining = *mine.mutable_processes(0);
            change(mining, realm.nowMs());
            proto::Update update;
            go::UpdateProcess& record = *update.add_processes();
            // The record is copied after the change, so the client is sent the whole process just
            // as the realm now holds it.
            record.set_type(cm::CHANGE);
            *record.mutable_process() = mining;
            realm.pushUpdate(update);
        });
        settle();
        driver_.advance(2);
    }

    /// It gains less than a tenth a minute.
    void fillGoldMineWith120Point7() {
        // The speed counts by the hour: 2'520'000 ms are 42 minutes, and 42/60 of 1 is 0.7, which
        // with the start value of 120 makes 120.7. That is under the capacity of 200, and so slow
        // that the whole part stays 120 while a test runs.
        changeGoldMine([](pb::process::Process& mining, int64_t nowMs) {
            mining.set_startvalue(120);
            mining.set_speed(1);
            mining.set_maxcapacity(200);
            mining.set_starttimems(nowMs - 2'520'000);
        });
    }

    void tapBuilding(int id) {
        // The camera must move first: the tap's place is worked out from where the building stands
        // on the screen after the move. The point 20 above the view's origin is meant to hit the
        // building's body.
        scene().getZoomedLayer()->fastLookTo(viewOf(id).position());
        driver_.tap(viewOf(id).toWorld({0, 20}));
    }

    // Tells whether touches reach the city: a drag of 100 across and 60 along the other axis must
    // move the camera's layer. A window on top, or a camera with no room left to move, gives
    // false. The city stays moved afterwards.
    bool pans() {
        const Point before = scene().getZoomedLayer()->position();
        driver_.drag({600, 400}, {500, 340});
        return scene().getZoomedLayer()->position() != before;
    }
};

TEST_F(CityJourney, TheCityOpensInTheLookStateAndPans) {
    enterCity();
    driver_.advance(2);
    shot("city");
    EXPECT_EQ(scene().getCurrentState()->toString(), "LOOK MODE");
    EXPECT_TRUE(pans());
}

TEST_F(CityJourney, TheWheelZoomsAroundThePointerWithinTheLimits) {
    enterCity();
    driver_.advance(2);
    const LayerPanZoom& camera = *scene().getZoomedLayer();
    // Sends one wheel event per step, as a hand would, and then lets a second pass, so that the
    // scale is read after the camera has had time to come to rest.
    const auto turn = [&](int notch, int times) {
        for (int i = 0; i < times; ++i) {
            engine::translateInput({.wheel = {.type = SDL_MOUSEWHEEL, .y = notch}});
            step();
        }
        driver_.advance(1);
    };
    // The wheel events above carry only a direction, so the pointer has to be put in place by a
    // motion event before the first turn.
    engine::translateInput({.motion = {.type = SDL_MOUSEMOTION, .x = 500, .y = 300}});
    const Point pointer = engine::Director::instance().screenToWorld({500, 300});
    // The spot of the city under the pointer, in the camera's own coordinates. Zooming around the
    // pointer means that this same spot still maps to within 1 of the pointer once the scale has
    // changed.
    const Point ground = camera.toLocal(pointer);
    const float before = camera.scale();

    turn(1, 1);
    EXPECT_GT(camera.scale(), before);
    EXPECT_LT(camera.toWorld(ground).distanceTo(pointer), 1);
    // Twenty notches in and thirty out are meant to run past the limits, so that what is tested is
    // the stop at maxScale() and minScale(), not the size of a notch.
    turn(1, 20);
    EXPECT_FLOAT_EQ(camera.scale(), camera.maxScale());
    turn(-1, 30);
    EXPECT_NEAR(camera.scale(), camera.minScale(), 0.01);
    EXPECT_TRUE(scene().isInState(CityStateId::Look));
    EXPECT_TRUE(pans());
}

TEST_F(CityJourney, ATapCollectsFromAMineAtOnce) {
    removeWalkers();
    enterCity();
    fillGoldMineWith120Point7();
    const int64_t before = gold();

    tapBuilding(kGoldMine);
    // Read before settle(), so the gold comes from the client's own count and not from the
    // server's reply. Of the 120.7 in the mine only the whole 120 is paid out.
    EXPECT_EQ(gold(), before + 120);
    settle();
    // The yield floats up as the server counted it, with its reply.
    EXPECT_TRUE(driver_.shows("+120"));
    EXPECT_EQ(server().received<proto::TechPickUp_in>().size(), 1u);
    // The reply confirms the same yield; were it added to the client's own count, this would read
    // 240 more than before.
    EXPECT_EQ(gold(), before + 120);
    driver_.advance(1);
    EXPECT_FALSE(viewOf(kGoldMine).isCanCollect());
}

TEST_F(CityJourney, AnEmptiedMineRestsSoThatTheNextTapOpensItsMenu) {
    removeWalkers();
    enterCity();
    // By the hour, 36'000 is ten a second, so the five seconds after the pick-up are time enough
    // for about fifty more. The mine still must not offer them: it is the rest that holds it back,
    // not a lack of gold.
    changeGoldMine([](pb::process::Process& mining, int64_t) { mining.set_speed(36'000); });
    tapBuilding(kGoldMine);
    settle();
    driver_.advance(5);

    EXPECT_FALSE(viewOf(kGoldMine).isCanCollect());
    tapBuilding(kGoldMine);
    settle();
    // Still one pick-up after two taps: the second went to the building's menu and sent nothing.
    EXPECT_EQ(server().received<proto::TechPickUp_in>().size(), 1u);
    EXPECT_TRUE(scene().isInState(CityStateId::BuildingIn));
}

TEST_F(CityJourney, AMineThatDoesNotFitTheStoresAsksFirst) {
    removeWalkers();
    enterCity();
    fillGoldMineWith120Point7();
    google::protobuf::RepeatedPtrField<cm::Account> accounts;
    cm::Account& account = *accounts.Add();
    account.set_resource(cm::GOLD);
    // Leaves room for 119, one less than the 120 that the mine yields, which is the smallest
    // overflow. Only the client's stores are filled, so the question must come from the client's
    // own check.
    account.set_count(city().getResourceCapacity(cm::GOLD) - 119);
    city().updateResources(accounts);

    tapBuilding(kGoldMine);
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/" + locString(kStorageFullText)));
    EXPECT_TRUE(server().received<proto::TechPickUp_in>().empty());
}

TEST_F(CityJourney, AnUpgradeShowsItsBarAndScaffoldUntilItEnds) {
    enterCity();
    gameCommand::CBUpgrade::create(0, kBarracks, 0)->execute();
    settle();
    driver_.advance(1);
    shot("city-upgrade");
    EXPECT_TRUE(viewOf(kBarracks).hasScaffold());
    EXPECT_TRUE(driver_.shows("ProgressBarView"));

    // The model reaches the new level first; the two seconds after it give the view time to drop
    // its scaffold and bar. The limit of 300 keeps an upgrade that does not end from hanging the
    // test.
    driver_.waitUntil([] { return city().getBuildingByID(kBarracks)->getLevel() == 3; }, 300);
    driver_.advance(2);
    EXPECT_FALSE(viewOf(kBarracks).hasScaffold());
    EXPECT_FALSE(driver_.shows("ProgressBarView"));
    EXPECT_EQ(viewOf(kBarracks).getLevel(), 3);
}

TEST_F(CityJourney, TheHudCountsTheFreeWorkers) {
    enterCity();
    // Set on the client alone. Two upgrades then take two of the five workers, which leaves the
    // 3/5 that the HUD must show.
    city().setWorkerCount(5);
    for (const int id : {kBarracks, kOreMine}) {
        gameCommand::CBUpgrade::create(0, id, 0)->execute();
        settle();
    }
    EXPECT_TRUE(driver_.shows("3/5"));
}

TEST_F(CityJourney, HoldsNoneOfTheWindowsOwnPicturesUntilOneOpens) {
    // A page is loaded whole, so one picture of it tells whether the page is held. The pages that the tests before
    // this one in the same process loaded, and that nothing holds now, go first, as a fresh process holds none.
    engine::Director::instance().purgeCaches();
    enterCity();
    // Shows that find() does see a loaded page, so that the nulls below mean pages not held and
    // not a lookup that fails for everything.
    EXPECT_NE(engine::SpriteFrame::find("hud_defence.png"), nullptr);
    // The windows' own pages, and what only windows draw of the common kit, items and description tables.
    const char* const windowsOwn[] = {"shop_stall.png", "window_titled.png", "item_border_01.png", "scroll_big.png",
                                      "icon_settings_big.png"};
    for (const char* name : windowsOwn) {
        EXPECT_EQ(engine::SpriteFrame::find(name), nullptr) << name;
    }
    driver_.tap("buildingButton");
    driver_.wait("ShopWindow");
    // The shop alone is opened, yet the settings icon and the scroll must be there too: the first
    // window brings in the pages of them all.
    for (const char* name : windowsOwn) {
        EXPECT_NE(engine::SpriteFrame::find(name), nullptr) << name;
    }
}

TEST_F(CityJourney, TwoTapsOnAWalkerSendOneClick) {
    // Keeps the first walker and deletes the seven after it, so the realm must start with at least
    // eight. The single click expected at the end holds only if one walker is left.
    server().with([](sandbox::Realm& realm) { realm.city().mutable_walkers()->DeleteSubrange(1, 7); });
    enterCity();
    driver_.advance(2);
    // Loops over a copy of the children, because the taps run the scene, and the layer may change
    // its list meanwhile. The second tap works out the place again, as the walker may have moved
    // on.
    for (engine::Node* child : std::vector(scene().getObjectLayer()->children())) {
        if (dynamic_cast<AnimationMovingView*>(child)) {
            scene().getZoomedLayer()->fastLookTo(child->position());
            driver_.tap(child->toWorld({0, 20}));
            driver_.tap(child->toWorld({0, 20}));
        }
    }
    settle();
    EXPECT_EQ(server().received<proto::WalkerClick_in>().size(), 1u);
}

TEST_F(CityJourney, GreetingTheTownsfolkAndGatheringGoldMoveTheirDailyTasks) {
    constexpr int64_t kGreetTask = 7801;
    constexpr int64_t kGoldTask = 7803;
    // The two tasks under way from nothing, and one townsman in the city.
    server().with([&](sandbox::Realm& realm) {
        // Counts from the list's size, so that one walker stays however many the sandbox starts
        // with.
        realm.city().mutable_walkers()->DeleteSubrange(1, realm.city().walkers_size() - 1);
        go::TaskData& data = *realm.user().mutable_taskdata();
        data.clear_random();
        for (const int64_t id : {kGreetTask, kGoldTask}) {
            go::TaskDataItem& item = *data.add_random();
            item.set_id(id);
            item.set_points(2);
            item.set_current(0);
        }
        data.set_inited(true);
    });
    testScreen::resize(window_, {1176, 664});
    enterCity();
    driver_.advance(2);
    bool greeted = false;
    for (engine::Node* child : std::vector(scene().getObjectLayer()->children())) {
        if (dynamic_cast<AnimationMovingView*>(child) && !greeted) {
            scene().getZoomedLayer()->fastLookTo(child->position());
            driver_.tap(child->toWorld({0, 20}));
            greeted = true;
        }
    }
    ASSERT_TRUE(greeted);
    settle();
    // The 120 gold of one pick-up must move its task by 1, not by 120: the task counts gatherings
    // and not amounts.
    fillGoldMineWith120Point7();
    tapBuilding(kGoldMine);
    settle();
    driver_.advance(2);
    driver_.tap("notificationButton");
    driver_.wait("NotificationWindow");
    driver_.tap("Daily tasks");
    settle();
    shot("daily-tasks-greet-and-gold");
    EXPECT_TRUE(driver_.shows("Greet the townsfolk   1/5"));
    EXPECT_TRUE(driver_.shows("Gather gold   1/10"));
    const auto& tasks = Client::sharedInstance()->getTaskCenter()->getRandomTasks();
    EXPECT_EQ(tasks.at(kGreetTask)->getCurrent(), 1);
    EXPECT_EQ(tasks.at(kGoldTask)->getCurrent(), 1);
}

TEST_F(CityJourney, TheBackKeyClosesAWindowAndThenAsksWhetherToQuit) {
    enterCity();
    driver_.advance(2);
    const auto framed = engine::makeRef<FramedState>(&scene());
    scene().setState(*framed);
    driver_.back();
    EXPECT_FALSE(driver_.shows("AdvancedWindow"));
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(scene().isInState(CityStateId::Look));

    // A window of the newer framework closes as the older ones do, unless it cannot be closed at all.
    const auto open = [](WindowState::Type type, int64_t id) {
        // Opens a window through the newer framework's model, which knows nothing of the scene's
        // states; the back key has to deal with both kinds.
        Game::getModel()->getWindowModel()->pushState(std::make_shared<WindowState>(type, id));
    };
    open(WindowState::BUILDING_INFO, kBarracks);
    driver_.wait("BuildingInfoWindow");
    open(WindowState::CONSENT, 0);
    driver_.wait("AcceptPolicyWindow");
    driver_.back();
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("AcceptPolicyWindow"));
    EXPECT_FALSE(driver_.shows("AlertBox"));
    // The back key left the consent window standing, and did not reach past it to the building's
    // window either. Once it is removed from the model, the next press closes the window beneath.
    Game::getModel()->getWindowModel()->removeState(WindowState::CONSENT);
    driver_.back();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("BuildingInfoWindow"));
    EXPECT_FALSE(driver_.shows("AlertBox"));

    driver_.back();
    shot("city-quit");
    driver_.wait<AlertBox>("AlertBox");
    // The key by itself only asks; the request to quit waits for the answer.
    EXPECT_FALSE(engine::Director::instance().quitRequested());
    driver_.tap("AlertBox/Yes");
    EXPECT_TRUE(engine::Director::instance().quitRequested());
}

TEST_F(CityJourney, TheCityTakesTouchesAgainAfterADroppedConnection) {
    enterCity();
    // A weak reference, so that it can tell whether the old view is really gone after the restart.
    // The framed state, which was made for that view and is still held here, must not keep it
    // alive.
    const engine::Weak<CityView> first = &scene();
    const auto framed = engine::makeRef<FramedState>(&scene());
    scene().setState(*framed);

    server().drop();
    driver_.tap(driver_.wait("buttonRestart"));
    awaitCity();
    driver_.advance(2);
    EXPECT_FALSE(first);
    EXPECT_FALSE(WindowManagerOld::current().hasOpenWindow());
    EXPECT_TRUE(pans());
    EXPECT_TRUE(scene().isBackKeyEnabled());
}

TEST_F(CityJourney, APushedLetterComesBackFromTheCacheAfterARestart) {
    enterCity();
    // The letter is only pushed, and nothing here puts it into the realm. After the restart it can
    // thus come only from what the client stored.
    server().push(proto::PONewLetter_ntfc, message<proto::PONewLetter_ntfc_task>(
                                               "letter { id: 77 senderId: 102 recipientId: 7 letterType: PRIVATE }"));
    settle();

    server().drop();
    driver_.tap(driver_.wait("buttonRestart"));
    awaitCity();
    EXPECT_TRUE(Client::sharedInstance()->getPostOffice()->getLetter(77));
}

TEST_F(CityJourney, AStateEnteredDuringASwitchIsLeftAgain) {
    enterCity();
    const auto restless = engine::makeRef<RestlessState>(&scene());
    scene().stateChangedSignal.connect([](CityState* state) { calls.push_back(state->toString()); });
    scene().setState(*restless);
    scene().setState(*restless);
    // The first switch gives "in" and "restless". The second leaves the state, whose offInfo()
    // switches to "LOOK MODE" in between, and then goes on to enter the restless state as asked.
    // One "leave" shows that the nested switch did not leave it twice.
    EXPECT_THAT(calls, ElementsAre("in", "restless", "leave", "LOOK MODE", "in", "restless"));
    // The look state has paused the queue of windows on its way out.
    EXPECT_TRUE(engine::Scheduler::instance().isPaused(scene().getState(CityStateId::AutoShow)));

    calls.clear();
    server().drop();
    driver_.wait("buttonRestart");
    driver_.advance(1);
    // When the connection drops, the state is left once, and its call to offInfo() must not report
    // or enter another state.
    EXPECT_THAT(calls, ElementsAre("leave"));
}

TEST_F(CityJourney, QueuedWindowsWaitUntilTheCityIsIdle) {
    enterCity();
    driver_.advance(3);
    WindowManagerOld& windows = WindowManagerOld::current();
    // A value that the queue has no window for. It goes in ahead of RARE_DROP, to show that an
    // entry which cannot be shown does not block those behind it.
    const auto unknown = static_cast<WindowManagerOld::AutoShowWindowType>(12);
    const auto framed = engine::makeRef<FramedState>(&scene());
    scene().setState(*framed);
    windows.pushAutoShowState(unknown, false);
    windows.pushAutoShowState(WindowManagerOld::RARE_DROP, false);
    driver_.advance(3);
    EXPECT_THAT(windows.getAutoShowQueue(), ElementsAre(unknown, WindowManagerOld::RARE_DROP));

    // No drop is waiting, so nothing shows.
    driver_.back();
    driver_.advance(2);
    // RARE_DROP was taken out and counts as shown although it had nothing to show, while the
    // unknown type stays in the queue.
    EXPECT_THAT(windows.getAutoShowQueue(), ElementsAre(unknown));
    EXPECT_TRUE(windows.isAlreadyShowBefore(WindowManagerOld::RARE_DROP));
    EXPECT_TRUE(scene().isInState(CityStateId::Look));
}

TEST_F(CityJourney, AnEpicDropLeavesWhateverThePlayerOpensAfterIt) {
    server().with([](sandbox::Realm& realm) { realm.city().mutable_building(0)->set_level(4); });
    enterCity();
    WindowManagerOld::current().pushAutoShowState(WindowManagerOld::EPIC_DROP, false);
    driver_.advance(2);
    EXPECT_TRUE(WindowManagerOld::current().isAlreadyShowBefore(WindowManagerOld::EPIC_DROP));
    const auto framed = engine::makeRef<FramedState>(&scene());
    scene().setState(*framed);
    // Long enough for whatever the drop would still do by itself, which must not throw out the
    // state that the player has entered since.
    driver_.advance(9);
    EXPECT_EQ(scene().getCurrentState(), framed.get());
    scene().setState(CityStateId::Look);
}

TEST_F(CityJourney, FootprintsFollowTheBuildingsAndAnUnknownTypeLeavesNone) {
    constexpr int kStrange = 900;
    constexpr int kFreeX = 112;
    constexpr int kFreeY = -14;
    server().with([](sandbox::Realm& realm) {
        // Copies the barracks as a whole, so that the strange building is complete in all but the
        // four fields set below.
        go::Building& strange = *realm.city().add_building() = realm.city().building(kBarracks);
        strange.set_id(kStrange);
        strange.set_buildingtypeid(123456);
        strange.set_x(kFreeX);
        strange.set_y(kFreeY);
    });
    enterCity();
    const GridObjectView& ground = *scene().getTerrain().getLayer(go::TT_COMMON);
    // The view falls back to a footprint of a single tile, but that tile is not marked on the
    // ground.
    EXPECT_EQ(viewOf(kStrange).getBase()->getTiles().size(), 1u);
    EXPECT_EQ(ground.getTileState(kFreeX, kFreeY), GridObjectView::kFree);

    const Building& barracks = *city().getBuildingByID(kBarracks);
    const int x = barracks.getX();
    const int y = barracks.getY();
    EXPECT_EQ(ground.getTileState(x, y), GridObjectView::kOccupied);
    // Moves the barracks onto the very cell where the strange building stands, which works because
    // that building occupies nothing. The old cell must be freed and the new one taken.
    gameCommand::CBPlaceBuilding::create(0, barracks.getTypeID(), kBarracks, kFreeX, kFreeY, 0)->execute();
    settle();
    EXPECT_EQ(ground.getTileState(x, y), GridObjectView::kFree);
    EXPECT_EQ(ground.getTileState(kFreeX, kFreeY), GridObjectView::kOccupied);
    scene().showGrid(go::TT_COMMON);
    shot("city-grid");
}

TEST_F(CityJourney, AGroundLayerDrawnIntoATextureKeepsItsDrawingsScaleUntilItIsShownItself) {
    enterCity();
    Settings& settings = *Settings::sharedInstance();
    // Settings is shared by the tests of one process, so both values are kept here and put back at
    // the end.
    const bool toTexture = settings.getGridRenderingToTexture();
    const float renderScale = settings.getGridRenderScale();
    GridObjectView& ground = *scene().getTerrain().getLayer(go::TT_COMMON);
    settings.setGridRenderingToTexture(true);
    settings.setGridRenderScale(2);
    scene().showGrid(go::TT_COMMON);
    // Drawn at twice the size, the layer is scaled by 1/2. If that 0.5 stayed once the layer is
    // shown itself, the ground would appear at half its size.
    EXPECT_FLOAT_EQ(ground.scaleX(), 0.5f);
    EXPECT_EQ(ground.parent(), nullptr) << "its picture is shown instead";

    settings.setGridRenderingToTexture(false);
    scene().showGrid(go::TT_COMMON);
    EXPECT_NE(ground.parent(), nullptr);
    EXPECT_FLOAT_EQ(ground.scaleX(), 1) << "shown itself, at the city's own scale";
    settings.setGridRenderingToTexture(toTexture);
    settings.setGridRenderScale(renderScale);
}

TEST_F(CityJourney, ABuildingThatChangesItsTypeInPlaceTakesTheFootprintOfTheNewType) {
    constexpr int kFlowerBed = 26;
    constexpr int64_t kCherryTree = 3104;
    constexpr int64_t kLantern = 3102;
    constexpr int64_t kBallista = 22886;
    enterCity();
    const GridObjectView& ground = *scene().getTerrain().getLayer(go::TT_COMMON);
    const AnimationNetModel& walks = scene().getWalkModel();
    const auto walkable = [&](int cellX, int cellY) { return walks.getWeight(cellX, cellY) > 0; };
    const Building& bed = *city().getBuildingByID(kFlowerBed);
    const int x = bed.getX();
    const int y = bed.getY();
    // Gives the flower bed another type in the realm and pushes the same record as a change, so
    // that the building keeps its id and place. It then checks the new type and that no walker of
    // the city is left with a path through a blocked cell.
    const auto retype = [&](int64_t typeId) {
        server().with([&](sandbox::Realm& realm) {
            proto::Update update;
            go::Building& record = *update.add_buildings()->mutable_building();
            // Searched by id, because here the position in the list is not relied on.
            for (go::Building& building : *realm.city().mutable_building()) {
                if (building.id() == kFlowerBed) {
                    building.set_buildingtypeid(typeId);
                    record = building;
                }
            }
            update.mutable_buildings(0)->set_type(cm::CHANGE);
            realm.pushUpdate(update);
        });
        settle();
        driver_.advance(1);
        ASSERT_EQ(viewOf(kFlowerBed).getObjectType(), typeId);
        for (const auto& [id, walker] : AnimationMovingCenter::current().getModels(AMCS_OWN)) {
            EXPECT_TRUE(walker->checkPath(walks)) << "walker " << id;
        }
    };
    // The bed fills 3 x 3 cells; the tree that it becomes fills 4 x 4.
    const int outside = x + 3;
    // The bed covers x to x + 2, so x + 3 is the first column beside it, and (x + 3, y + 3) is the
    // far corner of the 4 x 4 tree. The cell must start free, or the checks after the change would
    // prove nothing.
    ASSERT_TRUE(walkable(outside, y + 3));
    ASSERT_EQ(ground.getTileState(outside, y + 3), GridObjectView::kFree);
    // A walker on the way through that cell turns elsewhere.
    AnimationMovingModel& walker = *AnimationMovingCenter::current().getModels(AMCS_OWN).begin()->second;
    // The casts are needed, as braces do not allow an int to narrow to a float.
    const auto cell = [](int cellX, int cellY) { return Point{static_cast<float>(cellX), static_cast<float>(cellY)}; };
    // The path runs along the column beside the bed and is valid now. The tree will take its cells
    // at y + 2 and y + 3, so the check in retype() passes only if the walker has been given
    // another way.
    walker.setPathWithMoveInit({cell(outside, y + 2), cell(outside, y + 3), cell(outside, y + 4)});
    ASSERT_TRUE(walker.checkPath(walks));
    retype(kCherryTree);
    EXPECT_FALSE(walkable(outside, y + 3));
    EXPECT_EQ(ground.getTileState(outside, y + 3), GridObjectView::kOccupied);

    // A lantern fills 2 x 2: what the tree took beyond it is ground again, for the walkers and for placing.
    retype(kLantern);
    EXPECT_TRUE(walkable(x + 2, y + 2));
    EXPECT_EQ(ground.getTileState(x + 2, y + 2), GridObjectView::kFree);
    EXPECT_FALSE(walkable(x + 1, y + 1));
    EXPECT_EQ(ground.getTileState(x + 1, y + 1), GridObjectView::kOccupied);

    // A tower stands on the defence terrain, and leaves the common ground to the walkers and to placing.
    retype(kBallista);
    EXPECT_TRUE(walkable(x, y));
    EXPECT_EQ(ground.getTileState(x, y), GridObjectView::kFree);
    shot("city-retyped");
}

TEST_F(CityJourney, TheWorkerSuggestionNamesTheWorkThatEndsFirst) {
    server().with([](sandbox::Realm& realm) { realm.city().mutable_building(3)->set_level(2); });
    enterCity();
    scene().onReleaseWorker();
    EXPECT_FALSE(driver_.shows("AlertBox"));

    // The ore mine has level 1, and so is quicker than the barracks.
    for (const int id : {kBarracks, kOreMine}) {
        // The barracks are started first and the ore mine second, so a suggestion that merely took
        // the first work begun would name the wrong building.
        gameCommand::CBUpgrade::create(0, id, 0)->execute();
        settle();
    }
    scene().onReleaseWorker();
    // Stays null unless the button's signal arrives, so a press that reports nothing fails the
    // comparison below. The listener is connected before the tap that it has to catch.
    engine::Object* named = nullptr;
    driver_.wait<AlertBox>("AlertBox").buttonPressed.connect([&](int, engine::Object* object) { named = object; });
    driver_.tap("AlertBox/Speed up");
    EXPECT_EQ(named, city().getBuildingByID(kOreMine));
    EXPECT_TRUE(driver_.shows("SpeedupView/Ore Mine"));
}

}  // namespace
