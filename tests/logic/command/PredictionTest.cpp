/*
 * Checks that commands show their effect on the client's city and user at once, and that replies
 * and pushes then bring this predicted copy into line with a second, real one. SetUp fills the
 * sandbox realm and logs in. A test may then install reply handlers, which have to be in place
 * before the command they answer, execute commands and read the predicted state. Most tests end in
 * expectReconciled, which lets the traffic finish and compares both copies as text. Predicted
 * buildings and works carry temporary ids such as -101 and fake:101 until a reply settles them.
 */
#include <random>
#include <sstream>

#include "logic/command/BuildingCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Bufs.h"
#include "sandbox/Economy.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"

using namespace gameCommand;

namespace {

constexpr int64_t kHut = 9001;
// A building id from kCity, whereas kHut is a type id from kTypes. It equals the mine's index in
// the realm's building list, which one reply handler relies on.
constexpr int kMineId = 1;

// The amounts expected below follow from these stats and the 1000 gold in kCity. Price and time
// stand on the level being reached: the mine's step from 1 to 2 costs 1200 gold and 50 diamonds, a
// new hut 300 gold.
constexpr const char* kTypes = R"(
    buildingTypes { id: 1702 function: TOWNHALL levelSteps { level: 0 } levelSteps { level: 1
        stats { statName: GOLD_CAPACITY valueType: BASE value: 2000 }
        stats { statName: WORKER_COUNT valueType: BASE value: 2 } } }
    buildingTypes { id: 9001 function: DECOR levelSteps { level: 0 }
        levelSteps { level: 1
            stats { statName: UPGRADE_TIME valueType: BASE value: 5 }
            stats { statName: UPGRADE_PRICE_GOLD valueType: BASE value: 300 } }
        levelSteps { level: 2 } }
    buildingTypes { id: 9002 function: MINE output: GOLD levelSteps { level: 0 }
        levelSteps { level: 1
            stats { statName: PRODUCTIVITY valueType: BASE value: 720000 }
            stats { statName: CAPACITY valueType: BASE value: 600 } }
        levelSteps { level: 2
            stats { statName: UPGRADE_TIME valueType: BASE value: 120 }
            stats { statName: UPGRADE_PRICE_GOLD valueType: BASE value: 1200 }
            stats { statName: UPGRADE_PRICE_DIAMOND valueType: BASE value: 50 }
            stats { statName: PRODUCTIVITY valueType: BASE value: 900000 }
            stats { statName: CAPACITY valueType: BASE value: 900 } } })";

constexpr const char* kCity = R"(
    id: 0 cityTypeId: 1 accounts { resource: GOLD count: 1000 }
    building { id: 0 cityId: 0 buildingTypeId: 1702 level: 1 }
    building { id: 1 cityId: 0 buildingTypeId: 9002 level: 1 x: 5 }
    defenceArmy { id: 0 cityId: 0 })";

Client& client() {
    return *Client::sharedInstance();
}

City& city() {
    return *client().getCurCity();
}

int64_t gold() {
    return city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
}

// Leaves out what need not agree. Work ids and times are included, so a leftover fake id or a
// shifted clock shows up as a difference.
std::string describe(const go::User& user, const City& copy) {
    std::ostringstream text;
    text << user.diamonds() << " diamonds, " << copy.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD) << " gold\n";
    // Sorting by id keeps the order in which a copy holds its buildings out of the comparison.
    std::map<int, const Building*> buildings;
    for (const Building* building : copy.getBuildings()) {
        buildings[building->getID()] = building;
    }
    for (const auto& [id, building] : buildings) {
        text << id << " at " << building->getX() << ',' << building->getY() << " level " << building->getLevel();
        for (const auto& [processId, process] : building->getProcesses()) {
            text << ' ' << processId << ' ' << process.starttimems() << '-' << process.finishtimems();
        }
        text << '\n';
    }
    return text.str();
}

class PredictionTest : public OnlineTest {
protected:
    void SetUp() override {
        // The realm has to be filled before logIn, because the client starts from what the login
        // gives it.
        server().with([](sandbox::Realm& realm) {
            *realm.world().data.mutable_buildingtypes() = message<go::VersionData>(kTypes).buildingtypes();
            realm.city() = message<go::City>(kCity);
            realm.user().set_diamonds(500);
        });
        logIn();
    }

    /// Answers placements of new buildings with id 57 and 680 gold, `shift` cells beside the wanted one.
    void answerWith57(int shift) {
        server().on([shift](sandbox::Realm& realm, const proto::CBPlaceBuilding_in& request,
                            proto::CBPlaceBuilding_out& reply) {
            proto::Update& update = *reply.mutable_update();
            // The id is fixed, so this handler suits tests that create a single building.
            auto building = message<go::Building>("id: 57 cityId: 0 buildingTypeId: 9001 level: 0");
            building.set_x(request.atx() + shift);
            building.set_y(request.aty());
            // A move arrives with the id of an existing building and is neither charged nor given
            // a work.
            if (request.buildingid() == kNone) {
                // The client predicts a price of 300. Charging 320 lets a test tell the server's
                // 680 gold from the predicted 700.
                sandbox::pay(realm, {{cm::GOLD, 320}}, update);
                sandbox::report(update, cm::ADD, sandbox::startProcess(realm, building, pb::process::BUILDING, 5));
            }
            sandbox::report(update, request.buildingid() == kNone ? cm::ADD : cm::CHANGE, building);
        });
    }

    void pushGift(int goldCount, int diamonds) {
        server().with([=](sandbox::Realm& realm) {
            proto::Update update;
            sandbox::earn(realm, cm::GOLD, goldCount, update);
            sandbox::earn(realm, cm::DIAMOND, diamonds, update);
            // Raised before the user is copied into the update, so that one push carries both the
            // new level and the diamonds earned above.
            realm.user().set_level(realm.user().level() + 1);
            *update.mutable_user() = realm.user();
            realm.push(proto::Update_ntfc, proto::Update_ntfc_task(), update);
        });
    }

    // With kNone this asks for a new hut. With a temporary or real id it moves that building.
    static void place(int buildingId, int x, int diamonds = 0) {
        CBPlaceBuilding::create(0, kHut, buildingId, x, 4, diamonds)->execute(true);
    }

    static void pickUp() {
        TechPickUp::create(city().getBuildingByID(kMineId)->getMineProcessId(), 0, kMineId)->execute(true);
    }

    // Gives the id of the first busy work, or an empty string if the building has none. The
    // building must exist.
    static std::string work(int buildingId) {
        for (const auto& [id, process] : city().getBuildingByID(buildingId)->getProcesses()) {
            if (Building::isBusy(process.buildingstate())) {
                return id;
            }
        }
        return "";
    }

    // Settles first, since the copies may differ for as long as a command is pending.
    void expectReconciled() {
        settle();
        EXPECT_FALSE(router().isFakeInProgress());
        EXPECT_EQ(describe(client().getUser(), city()), describe(client().getRealUser(), *client().getCurRealCity()));
    }
};

TEST_F(PredictionTest, PlacementShowsAtOnceAndAMoveWaitsForItsRealId) {
    answerWith57(0);
    server().withhold(proto::CBPlaceBuilding);
    place(kNone, 3);
    ASSERT_TRUE(city().getBuildingByID(-101));
    EXPECT_EQ(work(-101), "fake:101");
    EXPECT_EQ(gold(), 700);

    // The move names a temporary id that means nothing to the server, so it has to wait: after
    // settling, the first placement is still the one request sent.
    place(-101, 9);
    settle();
    EXPECT_EQ(server().received<proto::CBPlaceBuilding_in>().size(), 1u);

    server().release();
    expectReconciled();
    // Once the reply has tied -101 to 57, the waiting move goes out under the real id.
    EXPECT_EQ(server().received<proto::CBPlaceBuilding_in>().at(1).buildingid(), 57);
    EXPECT_EQ(city().getChildCount(cm::OT_BUILDING, kHut), 1);
    EXPECT_EQ(city().getBuildingByID(57)->getX(), 9);
    EXPECT_EQ(city().getUsedWorkerCount(), 1);
    EXPECT_EQ(gold(), 680);
}

TEST_F(PredictionTest, AMismatchLeavesNothingTemporaryAndDoesNotBlockTheQueue) {
    answerWith57(1);
    place(kNone, 3);
    // Held in a Ref so that the command can still be asked about its fate after the queue is done
    // with it.
    const engine::Ref<ServerCommand> move = CBPlaceBuilding::create(0, kHut, -101, 9, 4, 0);
    move->execute(true);
    // Queued behind the move that is going to be dropped, to show that the queue carries on past
    // it.
    pickUp();

    expectReconciled();
    EXPECT_TRUE(move->isDropped());
    EXPECT_EQ(server().received<proto::TechPickUp_in>().size(), 1u);
    // The one busy worker belongs to the server's hut. A second would be left over from the
    // rejected prediction.
    EXPECT_EQ(city().getUsedWorkerCount(), 1);
}

TEST_F(PredictionTest, AWorkThatTheReplyDoesNotMatchLeavesNothingTemporaryAndTheServersOwnComesIn) {
    // The server starts the upgrade as work of another kind than the one predicted, and a placement after it.
    server().on([](sandbox::Realm& realm, const proto::CBUpgrade_in& request, proto::CBUpgrade_out& reply) {
        proto::Update& update = *reply.mutable_update();
        sandbox::pay(realm, {{cm::GOLD, 1200}}, update, request.diamonds());
        // Taken by index, not by id: the mine is the second building in kCity.
        go::Building& mine = *realm.city().mutable_building(1);
        sandbox::report(update, cm::ADD, sandbox::startProcess(realm, mine, pb::process::BUILDING, 120));
        sandbox::report(update, cm::CHANGE, mine);
    });
    CBUpgrade::create(0, kMineId, 20)->execute(true);
    ASSERT_EQ(work(kMineId), "fake:101");
    pickUp();

    expectReconciled();
    EXPECT_NE(work(kMineId), "fake:101");
    EXPECT_FALSE(work(kMineId).empty()) << "the server's own work is missing";
    EXPECT_EQ(server().received<proto::TechPickUp_in>().size(), 1u);
}

TEST_F(PredictionTest, ADroppedPredictionGivesBackWhatItSpent) {
    answerWith57(1);
    place(kNone, 3);
    const engine::Ref<ServerCommand> upgrade = CBUpgrade::create(0, -101, 20);
    upgrade->execute(true);
    // The 20 diamonds are taken as passed, although the gold would have sufficed. Two prices of
    // 300 leave 400 of the 1000 gold.
    EXPECT_EQ(client().getUser().diamonds(), 480);
    EXPECT_EQ(gold(), 400);
    pickUp();

    expectReconciled();
    EXPECT_TRUE(upgrade->isDropped());
    // The upgrade never reached the server, so dropping it has to restore all 500.
    EXPECT_EQ(client().getUser().diamonds(), 500);
}

// Both placements stay pending while updates are fed straight into the router. Together they have
// spent 600 gold and 40 diamonds, which must be taken off each new server amount: 1100 becomes 500
// gold, and 550 becomes 510 diamonds.
TEST_F(PredictionTest, PushesKeepWhatPendingCommandsHaveSpent) {
    place(kNone, 3, 20);
    place(kNone, 6, 20);
    const int level = client().getUser().level();
    for (const auto& [diamonds, expected] : {std::pair(0, 460), std::pair(50, 510)}) {
        auto update =
            message<proto::Update>("cities { type: CHANGE city { id: 0 accounts { resource: GOLD count: 1100 } } }");
        update.mutable_user()->set_diamonds(500 + diamonds);
        update.mutable_user()->set_level(level + 1 + diamonds);
        router().setModelsUpdate(0, update, cm::OK);
        EXPECT_EQ(gold(), 500);
        EXPECT_EQ(client().getUser().diamonds(), expected);
        EXPECT_EQ(client().getUser().level(), level + 1 + diamonds);
    }
    // An update whose user lacks the diamonds field must not be read as zero diamonds.
    router().setModelsUpdate(0, message<proto::Update>("user { nickName: 'Partial' }"), cm::OK);
    EXPECT_EQ(client().getUser().diamonds(), 510);
    expectReconciled();
}

TEST_F(PredictionTest, TheReplyToAPredictionBringsItsBuffsAndUserFields) {
    server().on([](sandbox::Realm& realm, const proto::TechPickUp_in&, proto::TechPickUp_out& reply) {
        *reply.mutable_update() =
            message<proto::Update>("user { nickName: 'Renamed' } bufUsed { type: ADD bufUsed { id: 60 } }");
        // Set relative to the realm's clock, so that the buff has not run out when the active ones
        // are counted.
        reply.mutable_update()->mutable_bufused(0)->mutable_bufused()->set_expiretime(realm.nowMs() + 60'000);
    });
    pickUp();
    settle();
    EXPECT_EQ(client().getBufs()->getActiveBufs().size(), 1u);
    EXPECT_EQ(client().getUser().nickname(), "Renamed");
    EXPECT_EQ(client().getUser().diamonds(), 500);
}

TEST_F(PredictionTest, AnUpgradeIsPaidCancelledAndSpedUp) {
    CBUpgrade::create(0, kMineId, 20)->execute(true);
    EXPECT_EQ(gold(), 0);
    // The price takes 50 and the command's own 20 go on top, making up for the 200 gold that are
    // short: 500 - 50 - 20 = 430.
    EXPECT_EQ(client().getUser().diamonds(), 430);
    EXPECT_EQ(work(kMineId), "fake:101");
    expectReconciled();

    CBCancel::create(0, kMineId, work(kMineId))->execute(true);
    expectReconciled();
    EXPECT_EQ(work(kMineId), "");
    // Only some refund is required here. That it is the server's amount follows from the
    // reconciliation above.
    EXPECT_GT(gold(), 0);

    CBUpgrade::create(0, kMineId, 20)->execute(true);
    // Settling first means that the speed-up names the server's work and not a temporary one.
    settle();
    const int64_t diamonds = client().getUser().diamonds();
    CBSpeedUp::create(0, kMineId, work(kMineId), 0)->execute(true);
    expectReconciled();
    EXPECT_EQ(city().getBuildingByID(kMineId)->getLevel(), 2);
    EXPECT_EQ(city().getUsedWorkerCount(), 0);
    EXPECT_LT(client().getUser().diamonds(), diamonds);

    CBRemoveBuilding::create(0, kMineId)->execute(true);
    expectReconciled();
    EXPECT_FALSE(city().getBuildingByID(kMineId));
}

// After 4 seconds the mine holds its full 600. The first pick-up makes 1600, the second would make
// 2200 and stops at the capacity of 2000.
TEST_F(PredictionTest, APickUpIsCappedByTheStores) {
    advance(4);
    pickUp();
    EXPECT_EQ(gold(), 1600);
    expectReconciled();
    advance(4);
    pickUp();
    EXPECT_EQ(gold(), 2000);
    expectReconciled();
}

TEST_F(PredictionTest, ARefusalRestartsTheGame) {
    server().refuse(proto::CBPlaceBuilding, cm::LOW_MONEY);
    place(kNone, 3);
    // Queued behind the refused placement. It must be thrown away with the predictions, so the
    // server sees just one request.
    place(kNone, 6);
    settle();
    EXPECT_FALSE(router().isFakeInProgress());
    EXPECT_EQ(router().getFakeCount(), 0);
    EXPECT_EQ(server().received<proto::CBPlaceBuilding_in>().size(), 1u);
    EXPECT_NE(router().getGameServer()->getServerState(), GameServer::ONLINE);
}

// The city carries over from one seed to the next, so later runs start with more buildings. Each
// run must still end with equal copies.
TEST_F(PredictionTest, RandomRunsEndWithBothCopiesAlike) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // A seeded mt19937 used with plain remainders gives the same numbers on every platform, so
        // a failing seed can be replayed.
        std::mt19937 random(seed);
        for (int turn = 0; turn < 12; ++turn) {
            const int x = static_cast<int>(random() % 40);
            const auto& buildings = city().getBuildings();
            // May pick a building that still has a temporary id, which makes a following move wait
            // or be dropped.
            const Building& some = *buildings[random() % buildings.size()];
            switch (random() % 4) {
            case 0:
                place(kNone, x, 1);
                break;
            case 1:
                CBPlaceBuilding::create(0, some.getTypeID(), some.getID(), x, 7, 0)->execute(true);
                break;
            case 2:
                pickUp();
                break;
            default:
                pushGift(x * 20, x % 3);
            }
            // Zero to four frames pass, so commands and pushes overlap replies in varying ways.
            advance(kFrameSeconds * static_cast<float>(random() % 5));
        }
        expectReconciled();
    }
    // Still the login from SetUp: no run may have ended in a restart.
    EXPECT_EQ(link_.onlineCount(), 1);
    // Guards against runs that pass because hardly any placement was sent.
    EXPECT_GT(server().received<proto::CBPlaceBuilding_in>().size(), 40u);
}

}  // namespace
