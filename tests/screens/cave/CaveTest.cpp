/*
 * Plays the cave window against the sandbox server: its rows of rooms, a press on a room, the
 * daily limit and the paid renewal. The server's realm is prepared first, then openCave opens the
 * map, places the cave and enters the cave state. Taps go through the driver, and settle lets
 * requests and replies pass before the tests look at what the server received or what the client
 * now holds. The price rule and the touch priorities of cells are checked directly.
 */
#include "army_command.pb.h"
#include "game.pb.h"

#include "engine/control/Button.h"
#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/cave/CaveRoomCell.h"
#include "screens/cave/CaveView.h"
#include "screens/cave/CaveViewTable.h"
#include "screens/cave/MapStateCave.h"
#include "screens/map/MapStateTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int64_t kCaveCamp = 1446008;  // the sample world's cave, with seven rooms
constexpr int64_t kFirstRoom = 9211;

class CaveTest : public MapStateTest {
protected:
    // Sets the number of caves already entered and puts the refresh an hour (3,600,000 ms) ahead
    // of the realm's clock. This comes before openMap so that the client starts out with these
    // values.
    CaveView& openCave(int cavesDone = 0) {
        server().with([=](sandbox::Realm& realm) {
            go::DailyCaves& caves = *realm.country().mutable_dailycaves();
            caves.set_caves(cavesDone);
            caves.set_refreshedat(realm.nowMs() + 3'600'000);
        });
        openMap();
        const cm::Location cave = mapTest::camp(20, 21, kCaveCamp);
        setJar({cave});
        // The state has to know its cave before setState enters it and the window is built.
        state<MapStateCave>(MapStateId::Cave).init(cave.id());
        map_->setState(MapStateId::Cave);
        driver_.advance(0.2f);
        return *state<MapStateCave>(MapStateId::Cave).getCaveView();
    }

    // Keeps the children's order and skips whatever in the row is not a room.
    static std::vector<CaveRoomCell*> cellsOf(const CaveViewTableCell& row) {
        std::vector<CaveRoomCell*> cells;
        for (const auto& child : row.getRoomLayer()->children()) {
            if (auto* cell = dynamic_cast<CaveRoomCell*>(child.get())) {
                cells.push_back(cell);
            }
        }
        return cells;
    }

    // The last row of the list is the top one, and its front cell is the cave's first room. Needs
    // a table that already holds a row with a room.
    CaveRoomCell& firstRoom(CaveView& view) { return *cellsOf(*view.getTable()->getCellArray().back()).front(); }
};

TEST_F(CaveTest, SevenRoomsLieInRowsOfThreeThreeAndOneWithTheFirstRoomsOnTop) {
    CaveView& view = openCave();
    const auto& rows = view.getTable()->getCellArray();
    ASSERT_EQ(rows.size(), 3u);
    // The row made first stands at the end of the list, which the table shows at the top.
    EXPECT_EQ(cellsOf(*rows[2]).size(), 3u);
    EXPECT_EQ(cellsOf(*rows[1]).size(), 3u);
    ASSERT_EQ(cellsOf(*rows[0]).size(), 1u);
    EXPECT_EQ(firstRoom(view).getRoomType().id(), kFirstRoom);
    // The room layer is as wide as its rooms: seven rooms split into 3, 3 and 1, so the last row
    // has a third of a full row's width.
    EXPECT_FLOAT_EQ(rows[0]->getRoomLayer()->contentSize().width, rows[1]->getRoomLayer()->contentSize().width / 3);
    auto* prizes = findNamed<engine::Layer>(firstRoom(view), "prizeLayer");
    ASSERT_NE(prizes, nullptr);
    EXPECT_EQ(prizes->children().size(), 1u) << "the first room drops gold";
    shot("caves");
}

TEST_F(CaveTest, ARoomPressFetchesItsGuardsAndOpensTheAttackOnIt) {
    CaveView& view = openCave();
    driver_.tap(firstRoom(view));
    settle();
    // Read after settle, when the request has had time to arrive.
    const auto asked = server().received<proto::GetCaveArmy_in>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caveroomid(), kFirstRoom);
    driver_.advance(0.2f);
    // The two states are compared by their text, not by address.
    EXPECT_EQ(map_->getCurrentState().toString(), state<MapStateArmyAttack>(MapStateId::ArmyAttack).toString());
    EXPECT_TRUE(driver_.shows("ArmyAttackView"));
}

TEST_F(CaveTest, ADragThatStartsOnARoomFetchesNothingAndLeavesTheRoomUnpressed) {
    CaveView& view = openCave();
    CaveRoomCell& room = firstRoom(view);
    const engine::Point centre = room.worldBoundingBox().center();
    // The touch begins in the middle of the room and moves 80 down, so it counts as a scroll of
    // the table and not as a press.
    driver_.drag(centre, centre + engine::Point{0, -80});
    settle();
    EXPECT_TRUE(server().received<proto::GetCaveArmy_in>().empty());
    auto* picture = findNamed<engine::Node>(room, "pictureLayer");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->scale(), 1) << "the room still looks pressed";
}

TEST_F(CaveTest, AtTheDailyLimitARoomOffersTheResetWhichRenewsTheCount) {
    // Set before openCave, so the client knows of the 100 diamonds when the offer is made.
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(100); });
    // Three caves entered is the whole daily allowance, so the tap must lead to the offer instead
    // of a request for guards.
    CaveView& view = openCave(3);
    driver_.tap(firstRoom(view));
    settle();
    EXPECT_TRUE(server().received<proto::GetCaveArmy_in>().empty());
    ASSERT_TRUE(driver_.shows("AlertBox"));
    shot("caves-reset");
    driver_.tap("AlertBox/Yes");
    settle();
    EXPECT_EQ(server().received<proto::ResetDailyCaves_in>().size(), 1u);
    // Checks the client's own copy, which shows that the reply was taken in and not just that the
    // request was sent.
    EXPECT_EQ(Client::sharedInstance()->getCountry()->getDailyCaves().caves(), 0);
}

TEST_F(CaveTest, WithEveryCaveLeftThereIsNothingToRenewOrToPay) {
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(100); });
    openCave(0);
    EXPECT_TRUE(driver_.shows("Caves left today: 3/3"));
    auto& renew = dynamic_cast<engine::Button&>(*driver_.find("CaveView/refreshButton"));
    EXPECT_FALSE(renew.isEnabled());
    // Presses the spot where the disabled button lies; no offer may follow.
    driver_.tap(renew.worldBoundingBox().center());
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("AlertBox"));
    // Nor does the server take a price for it, nor a glory hall's reward.
    for (const bool glory : {false, true}) {
        // Runs the command directly, past the disabled button. With either flag the 100 diamonds
        // and the reset counter of 0 must stay as they were.
        gameCommand::ResetDailyCaves::create(glory)->execute(false);
        settle();
    }
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 100);
    EXPECT_EQ(Client::sharedInstance()->getCountry()->getDailyCaves().resetcounter(), 0);
}

TEST_F(CaveTest, RenewWithACaveEnteredTakesItsPriceAndTheWindowSaysEveryCaveIsLeft) {
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(100); });
    // One cave entered out of three leaves the 2/3 shown below.
    openCave(1);
    EXPECT_TRUE(driver_.shows("Caves left today: 2/3"));
    driver_.tap("CaveView/refreshButton");
    ASSERT_TRUE(driver_.shows("AlertBox/7")) << "the offer names its price";
    driver_.tap("AlertBox/Yes");
    settle();
    // The price of 7 named in the offer is taken once: 100 - 7 = 93.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 93);
    EXPECT_TRUE(driver_.shows("Caves left today: 3/3"));
    // With all three caves left again, the button goes back to being disabled.
    EXPECT_FALSE(dynamic_cast<engine::Button&>(*driver_.find("CaveView/refreshButton")).isEnabled());
}

TEST(CaveReset, DoublesEveryStepOfResets) {
    EXPECT_EQ(MapStateCave::resetPrice(0, 7, 2), 7);
    // The arguments are the resets made, the base price and the step. One reset doubles 7 once to
    // 14; three resets double it twice, 7 * 2 * 2 = 28.
    EXPECT_EQ(MapStateCave::resetPrice(1, 7, 2), 14);
    EXPECT_EQ(MapStateCave::resetPrice(3, 7, 2), 28);
    EXPECT_EQ(MapStateCave::resetPrice(5, 7, 0), 7) << "a step of 0 never doubles";
}

TEST_F(CaveTest, CellsKeepAheadOfTheWindowHoweverManyThereAre) {
    openCave();
    // The indexes lie below, at, just past and far past 99. The priority may not grow beyond 99
    // above the first one, however large the index.
    for (const int index : {80, 99, 100, 400}) {
        engine::Ref<CaveRoomCell> cell = CaveRoomCell::Load(index);
        EXPECT_LE(cell->touchPriority(), kFirstTouchPriority + 99) << index;
    }
}

}  // namespace
