#include <gmock/gmock.h>

#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/net/Router.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "support/JourneyTest.h"

namespace {

using namespace testing;

constexpr int kGoldMine = 6;
constexpr int kTreasury = 9;

/// The server answers what the player did with a reply that the game cannot read.
class ReplyFaultJourney : public JourneyTest {
protected:
    ReplyFaultJourney() {
        // Walkers come and go at random, and would take taps.
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }

    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static const City& confirmedCity() { return *Client::sharedInstance()->getCurRealCity(); }

    static int64_t gold(const City& city) { return city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD); }

    void tapBuilding(int id) {
        CityBuildingView& view = *city().getBuildingByID(id)->getBuildingView();
        CityView::current()->getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
    }

    void choose(int id, const std::string& action) {
        tapBuilding(id);
        driver_.advance(0.4f);
        driver_.tap("BuildingContextMenu/" + action);
        driver_.advance(0.2f);
    }

    /// The disconnect screen shows within a second, as after a lost connection, and the city comes back. The second
    /// runs from the unreadable reply, on which the game closes its connection, and not from the tap: a slow server's
    /// reply takes a time of its own to come.
    void restartsWithinASecond() {
        driver_.waitUntil([&] { return server().connectionCount() == 0; }, "the connection closed on the reply");
        driver_.advance(1);
        ASSERT_TRUE(driver_.shows("buttonRestart")) << driver_.dump();
        shot("restart");
        driver_.tap("buttonRestart");
        awaitCity();
    }

    /// The ids of a building's processes, as the server keeps them.
    std::vector<std::string> processesOnTheServer(int buildingId) {
        return server().with([=](sandbox::Realm& realm) {
            std::vector<std::string> ids;
            for (const go::Building& building : realm.city().building()) {
                if (building.id() == buildingId) {
                    for (const pb::process::Process& process : building.processes()) {
                        ids.push_back(process.id());
                    }
                }
            }
            return ids;
        });
    }

    int64_t goldOnTheServer() {
        return server().with([](sandbox::Realm& realm) {
            for (const cm::Account& account : realm.city().accounts()) {
                if (account.resource() == cm::GOLD) {
                    return account.count();
                }
            }
            return int64_t{0};
        });
    }

    static std::vector<std::string> processesOf(const City& city, int buildingId) {
        std::vector<std::string> ids;
        for (const auto& [id, process] : city.getBuildingByID(buildingId)->getProcesses()) {
            ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(ReplyFaultJourney, AnUpgradeWhoseReplyCannotBeReadStartsOverAtOnceWithWhatTheServerKept) {
    enterCity();
    const int64_t goldBefore = goldOnTheServer();
    server().corrupt(proto::CBUpgrade);
    choose(kTreasury, "Upgrade");
    driver_.tap("commonStateUpgradeButton");
    ASSERT_NO_FATAL_FAILURE(restartsWithinASecond());

    // The server did upgrade, and the game holds its upgrade.
    const std::vector<std::string> kept = processesOnTheServer(kTreasury);
    ASSERT_THAT(kept, SizeIs(1));
    EXPECT_LT(goldOnTheServer(), goldBefore);
    EXPECT_EQ(processesOf(confirmedCity(), kTreasury), kept);
    EXPECT_EQ(processesOf(city(), kTreasury), kept);
    EXPECT_TRUE(cityTakesTouches()) << driver_.dump();
    EXPECT_EQ(server().connectionCount(), 1);
}

TEST_F(ReplyFaultJourney, APredictedPickUpWhoseReplyCannotBeReadLeavesNothingOfThePrediction) {
    server().with([](sandbox::Realm& realm) {
        pb::process::Process& mining = *realm.city().mutable_building(kGoldMine)->mutable_processes(0);
        mining.set_startvalue(120);
        mining.set_speed(1);
        mining.set_maxcapacity(200);
        mining.set_starttimems(realm.nowMs() - 2'520'000);
    });
    enterCity();
    const int64_t goldBefore = gold(city());
    server().corrupt(proto::TechPickUp);
    tapBuilding(kGoldMine);
    // The predicted copy has the gold at once, and the pick-up waits for its reply.
    EXPECT_GE(gold(city()), goldBefore + 120);
    EXPECT_TRUE(Router::sharedInstance()->isFakeInProgress());
    ASSERT_NO_FATAL_FAILURE(restartsWithinASecond());

    // The server did pay out, and both copies hold what it kept.
    EXPECT_GE(gold(confirmedCity()), goldBefore + 120);
    EXPECT_EQ(gold(city()), gold(confirmedCity()));
    EXPECT_FALSE(city().getBuildingByID(kGoldMine)->getBuildingView()->isCanCollect());
    EXPECT_FALSE(Router::sharedInstance()->isFakeInProgress());
    EXPECT_EQ(Router::sharedInstance()->getFakeCount(), 0);
    EXPECT_TRUE(cityTakesTouches()) << driver_.dump();
}

}  // namespace
