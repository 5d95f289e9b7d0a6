/*
 * Takes a building's new level from its waiting on the server to the claim of its prizes, and
 * compares the claims that the server receives. A test either edits the realm before the city
 * opens, with leaveWaiting() and a prize list, or runs an upgrade command in the city; then the
 * level window opens, and its button or the back key claims. confirmedIds() is the evidence for
 * most of this: the whole list is compared, so a missing, early or repeated claim fails.
 */
#include <gmock/gmock.h>

#include "logic/command/CityCommands.h"
#include "logic/model/Client.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/net/ServerMonitor.h"
#include "sandbox/World.h"
#include "screens/city/CityView.h"
#include "support/JourneyTest.h"
#include "support/Stores.h"

namespace {

constexpr int64_t kHall = 1702;

class LevelUpJourney : public JourneyTest {
protected:
    // The tests call this before enterCity(), so that the level is already waiting when the city
    // opens. The id is what a claim sends back and confirmedIds() reads.
    void leaveWaiting(int id, int level) {
        server().with([=](sandbox::Realm& realm) {
            go::UpdateObject& levelUp = *realm.user().add_updates();
            levelUp.set_id(id);
            levelUp.set_spec(kHall);
            levelUp.set_level(level);
        });
    }

    // Replaces the prizes of the level-4 step and leaves the other steps alone, so it serves a
    // test whose waiting level is 4. It edits the realm's world data, so it too goes before
    // enterCity().
    void givePrizesAtLevel4(const std::vector<std::pair<cm::Resource, int64_t>>& prizes) {
        server().with([&](sandbox::Realm& realm) {
            for (auto& step :
                 *sandbox::findById(*realm.world().data.mutable_buildingtypes(), kHall)->mutable_levelsteps()) {
                if (step.level() != 4) {
                    continue;
                }
                step.clear_actions();
                for (const auto& [resource, count] : prizes) {
                    cm::Action& action = *step.add_actions();
                    // The size is read after the add, so ids run from 1: two prizes get 1 and 2.
                    action.set_id(step.actions_size());
                    action.set_relaitedto(cm::RELAITED_TO_RESOURCE);
                    action.set_spec(resource);
                    action.set_value1(count);
                }
            }
        });
    }

    void awaitWindow() {
        driver_.wait("NewBuildingLevelView");
        settle();
    }

    // Keeps the order of arrival and reaches back past a relogin. Requests with id 0 arrive
    // without a level being claimed, so the expected lists begin with 0.
    std::vector<int64_t> confirmedIds() {
        std::vector<int64_t> ids;
        for (const auto& request : server().received<proto::ConfirmNextLevelReceived_in>()) {
            ids.push_back(request.id());
        }
        return ids;
    }
};

TEST_F(LevelUpJourney, RatingTheGameSaysThatTheDesktopHasNoStorePage) {
    enterCity();
    gameCommand::CBFastUpgrade::create(0, 0, 75)->execute(false);
    awaitWindow();
    driver_.tap("confirmButton");
    settle();
    // The request to rate the game follows a claim, so time has to pass here before its button can
    // be tapped.
    driver_.advance(3);
    driver_.tap("RateWindow/storeButton");
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("The store page is not available on the desktop"));
}

TEST_F(LevelUpJourney, ANewLevelOfTheHallIsRewardedOnce) {
    enterCity();
    gameCommand::CBFastUpgrade::create(0, 0, 75)->execute(false);
    awaitWindow();
    shot("level-up");
    EXPECT_TRUE(driver_.shows("NewBuildingLevelView/4"));
    // Both are read before the claim: the id to recognise the request afterwards, the diamonds to
    // measure the gain of 20.
    const int64_t id = Client::sharedInstance()->getUpdateObjects().at(0).id();
    const int64_t diamonds = Client::sharedInstance()->getUser().diamonds();

    // The back key claims the prizes as the button does.
    driver_.back();
    settle();
    driver_.advance(3);
    EXPECT_EQ(confirmedIds(), (std::vector<int64_t>{0, id}));
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds + 20);
    EXPECT_FALSE(driver_.shows("NewBuildingLevelView"));

    driver_.tap("RateWindow/closeButton");
    driver_.advance(2);
    EXPECT_FALSE(WindowManagerOld::current().hasOpenWindow());
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Look));
}

TEST_F(LevelUpJourney, WaitingLevelsComeOneAtATimeAndOutlastARestart) {
    leaveWaiting(7, 2);
    leaveWaiting(8, 99);
    enterCity();
    awaitWindow();
    driver_.tap("confirmButton");
    awaitWindow();
    EXPECT_TRUE(driver_.shows("NewBuildingLevelView/99"));
    EXPECT_TRUE(driver_.shows("NewBuildingLevelView/prizeHead")) << "a level without prizes keeps its prize panel";
    EXPECT_EQ(driver_.wait("prizeLayer").childCount(), 0u);
    shot("level-up-without-prizes");

    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::FILE_WRITE_FAILED, "");
    driver_.wait("LoadingScene");
    awaitCity();
    awaitWindow();
    EXPECT_TRUE(driver_.shows("NewBuildingLevelView/99"));
    // 8 is absent: its window is shown before and after the relogin but never confirmed, which is
    // why it comes back. The zeros claim no level.
    EXPECT_EQ(confirmedIds(), (std::vector<int64_t>{0, 7, 0, 0}));
}

TEST_F(LevelUpJourney, PrizesAreListedOnceEachAndWrap) {
    leaveWaiting(7, 2);
    server().with([](sandbox::Realm& realm) {
        // Here 2 is a position in the list of steps, not a level that is searched for, so the step
        // at that position must be the one for the level 2 left waiting above.
        auto& step = *sandbox::findById(*realm.world().data.mutable_buildingtypes(), kHall)->mutable_levelsteps(2);
        step.clear_actions();
        const auto add = [&](cm::RelaitedTo kind, int64_t spec, int64_t count, bool social = false) {
            cm::Action& action = *step.add_actions();
            action.set_id(step.actions_size());
            action.set_relaitedto(kind);
            action.set_spec(spec);
            action.set_value1(count);
            action.set_socialprise(social);
        };
        add(cm::RELAITED_TO_ITEMS, 401, 3);
        // Three diamond prizes, of which the window shows one: 111 is marked social and is left
        // out, and of 222 and 333 the first stands.
        add(cm::RELAITED_TO_RESOURCE, cm::DIAMOND, 111, true);
        add(cm::RELAITED_TO_RESOURCE, cm::DIAMOND, 222);
        add(cm::RELAITED_TO_RESOURCE, cm::DIAMOND, 333);
        for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
            add(cm::RELAITED_TO_RESOURCE, resource, 250'000);
        }
    });
    enterCity();
    awaitWindow();
    shot("level-up-many");
    // Five prizes remain, the item, 222 diamonds, gold, ore and wood, and the layer holds them in
    // 2 children.
    EXPECT_EQ(driver_.wait("prizeLayer").childCount(), 2u);
    const std::string screen = driver_.dump();
    // The closing quote pins the number to the end of a text in the dump, so that the same digits
    // elsewhere in it do not count.
    EXPECT_THAT(screen, testing::HasSubstr("222\""));
    EXPECT_THAT(screen, testing::Not(testing::AnyOf(testing::HasSubstr("111\""), testing::HasSubstr("333\""))));
}

TEST_F(LevelUpJourney, ANewLevelsPrizesIntoFullStoresTellWhatWasStoredAndWhatWasLost) {
    // The level brings 20 diamonds, 1 000 gold, 700 ore and 1 000 wood; the gold store has room for 400, the others
    // none.
    leaveWaiting(7, 4);
    givePrizesAtLevel4({{cm::DIAMOND, 20}, {cm::GOLD, 1000}, {cm::ORE, 700}, {cm::WOOD, 1000}});
    server().with([](sandbox::Realm& realm) {
        leaveRoom(realm, cm::GOLD, 400);
        leaveRoom(realm, cm::ORE, 0);
        leaveRoom(realm, cm::WOOD, 0);
    });
    enterCity();
    awaitWindow();
    driver_.tap("confirmButton");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 400 of 1 000"));
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 0 of 700"));
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 0 of 1 000"));
    shot("level-up-asks-for-room");
    EXPECT_EQ(confirmedIds(), (std::vector<int64_t>{0})) << "nothing is claimed before the answer";

    // Closing the alert leaves the prizes for later, and the window comes back.
    driver_.tap("AlertBox/closeButton");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(driver_.shows("NewBuildingLevelView/confirmButton"));
    EXPECT_EQ(confirmedIds(), (std::vector<int64_t>{0}));

    driver_.tap("confirmButton");
    settle();
    driver_.tap("AlertBox/Collect");
    settle();
    driver_.advance(0.2f);
    EXPECT_EQ(confirmedIds(), (std::vector<int64_t>{0, 7}));
    // Of 1 000 gold 400 is stored, so 600 is lost; ore and wood have no room, so 700 and 1 000 are
    // lost whole. A superset is asked for, so other toasts may be there as well.
    EXPECT_THAT(toasts(driver_),
                testing::IsSupersetOf({"Received: 400", "No room in storage, lost: 600",
                                       "No room in storage, lost: 700", "No room in storage, lost: 1 000"}));
    shot("level-up-into-full-stores");
}

TEST_F(LevelUpJourney, ThePlayerWhoGoesToMakeRoomFindsTheLevelWaitingOnHisReturn) {
    leaveWaiting(7, 4);
    givePrizesAtLevel4({{cm::GOLD, 1600}});
    server().with([](sandbox::Realm& realm) { leaveRoom(realm, cm::GOLD, 0); });
    enterCity();
    awaitWindow();
    driver_.tap("confirmButton");
    settle();
    ASSERT_TRUE(driver_.shows("AlertBox/Upgrade"));
    driver_.tap("AlertBox/Upgrade");
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("NewBuildingLevelView")) << "the window would stand over the store's upgrade";
    EXPECT_EQ(confirmedIds(), (std::vector<int64_t>{0}));
    // The level still waits in the client, and the server has seen no claim for 7, so the prizes
    // can be collected later.
    EXPECT_EQ(Client::sharedInstance()->getUpdateObjects().size(), 1u);

    // Where the city has taken him, he stays: no request to rate the game, and the level does not come back over it.
    driver_.advance(3);
    settle();
    EXPECT_FALSE(driver_.shows("RateWindow")) << "nothing has been claimed to be glad of";
    EXPECT_FALSE(driver_.shows("NewBuildingLevelView"));
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Shop)) << "the shop points at a storehouse to build";
    shot("level-up-make-room");
}

}  // namespace
