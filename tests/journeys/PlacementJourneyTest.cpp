/*
 * Drives the running game through placing, moving and storing buildings, and checks the scene's
 * state, the ground tiles and the messages that reached the server. Starting data is changed in
 * the sandbox realm before enterCity(), so that the city is loaded with it. A test then enters a
 * placing state with place() or move(), drags the view with dragTo() and presses its buttons. The
 * warehouse tests share these helpers, since a stored building goes back on the grid through the
 * same placing state. settle() comes before a look at the server's messages, so that one wrongly
 * sent would have arrived.
 */
#include <sstream>

#include "city_builder_command.pb.h"
#include "city_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "logic/command/CityCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "sandbox/Economy.h"
#include "screens/city/CityTerrain.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/GridObjectView.h"
#include "screens/debris/GarbageWindow.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/placement/CityStateBuildingReplace.h"
#include "screens/warehouse/WarehouseViewTable.h"
#include "support/JourneyTest.h"
#include "ui/window/TouchUtility.h"

namespace {

// Building type ids, as place() and the stored buildings take them; the two constants after them
// are ids of single buildings instead.
constexpr int64_t kGoldMine = 2786;
constexpr int64_t kLantern = 3102;
constexpr int64_t kBoulders = 14082;
// Buildings that stand in the city from the start. The flower bed's own tile is (109, 17), and the
// move tests count on that.
constexpr int kFlowerBedId = 25;
constexpr int kFountainId = 18;

// The accessors dereference the current view and the client's city without a check, so they are
// for use after enterCity().
class PlacementJourney : public JourneyTest {
protected:
    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    // The state object can be asked outside a placement too: after a cancel its getCapTile() is
    // null.
    static CityStateBuildingBuild& placing() { return *scene().getStateBuildingBuild(); }
    static bool isLooking() { return scene().isInState(CityStateId::Look); }
    // The terrain's own record of a tile, kept apart from the building views, so tests compare
    // both to see that they agree.
    static int groundAt(int x, int y) { return scene().getTerrain().getLayer(go::TT_COMMON)->getTileState(x, y); }

    // Finds a building by its view: the position must equal the bottom point of tile (x, y)
    // exactly. Another tile that the building covers does not find it, nor does a view still being
    // dragged between tiles. Null means that no building's view stands there.
    static Building* buildingAt(int x, int y) {
        for (engine::Node* child : scene().getObjectLayer()->children()) {
            const auto* view = dynamic_cast<CityBuildingView*>(child);
            if (view && view->getModel() && view->position() == GridObjectTile::create(x, y)->bottom()) {
                return view->getModel();
            }
        }
        return nullptr;
    }

    // The type is set before the state is entered, since the state starts with a preview of that
    // type.
    void place(int64_t typeId) {
        placing().setBuildingTypeID(typeId);
        scene().setState(CityStateId::BuildingBuild);
        driver_.advance(1);
    }

    // The building must exist in the city, as its view is handed to the state before the state is
    // entered.
    void move(int buildingId) {
        scene().getStateBuildingReplace()->init(city().getBuildingByID(buildingId)->getBuildingView());
        scene().setState(CityStateId::BuildingReplace);
        driver_.advance(0.2f);
    }

    /// Takes the view by its lowest tile, which no button covers.
    void dragTo(int x, int y) {
        // Building and moving share this base state, so one drag serves both. In any other state
        // the cast gives null, so call it only after place() or move().
        const auto* state = dynamic_cast<CityPlacementState*>(scene().getCurrentState());
        // Grid positions are truncated toward zero.
        const auto middle = [](int cell) { return static_cast<float>(cell) + (cell < 0 ? -0.5f : 0.5f); };
        // The same grip is added to both ends, so the drag covers exactly the way from the view's
        // position to the middle of the target cell. For dragTo(90, -6) that middle is (90.5,
        // -6.5), which truncates to (90, -6); adding 0.5 to the negative cell would give -5.5 and
        // so row -5.
        const engine::Point grip = GridObjectTile::bottomVertex({0.4f, 0.4f});
        const engine::Node* camera = scene().getZoomedLayer();
        driver_.drag(camera->toWorld(state->getBuildingView()->position() + grip),
                     camera->toWorld(GridObjectTile::bottomVertex({middle(x), middle(y)}) + grip));
    }

    // Takes fractions of a tile as well, and does not aim for the middle of a cell as dragTo()
    // does.
    void tapTile(float x, float y) {
        driver_.tap(scene().getZoomedLayer()->toWorld(GridObjectTile::bottomVertex({x, y})));
    }
    // All placements received since the test began, oldest first. New buildings and moves arrive
    // as the same message: a new one carries building id -1, a move the id of the building.
    std::vector<proto::CBPlaceBuilding_in> placements() { return server().received<proto::CBPlaceBuilding_in>(); }
};

TEST_F(PlacementJourney, ANewBuildingStandsAtOnceAndOnlyWhereItFits) {
    enterCity();
    place(kGoldMine);
    shot("place");
    ASSERT_TRUE(placing().checkAccept());
    // The first proposed tile is known to fit, so it is kept as the place to return to after the
    // misfit.
    const int x = placing().getCapTile()->x();
    const int y = placing().getCapTile()->y();

    dragTo(90, -6);
    shot("place-misfit");
    driver_.tap("ok");
    settle();
    EXPECT_TRUE(placements().empty());

    dragTo(x, y);
    // With the answer held back, the test can see the building between the tap and the server's
    // reply.
    server().withhold(proto::CBPlaceBuilding);
    driver_.tap("ok");
    EXPECT_TRUE(isLooking());
    ASSERT_TRUE(buildingAt(x, y));
    // Until the server answers, the building stands under a negative id of the client's own; the
    // reply then gives it a positive one.
    EXPECT_LT(buildingAt(x, y)->getID(), 0);
    settle();
    server().release();
    settle();
    ASSERT_EQ(placements().size(), 1u);
    EXPECT_EQ(placements()[0].buildingid(), -1);
    EXPECT_EQ(placements()[0].atx(), x);
    ASSERT_TRUE(buildingAt(x, y));
    EXPECT_GT(buildingAt(x, y)->getID(), 0);
    EXPECT_EQ(groundAt(x, y), GridObjectView::kOccupied);
}

TEST_F(PlacementJourney, AClickBesideThePreviewCancelsEvenAfterTheShopHasDeafenedTheScene) {
    // A walker that happens to pass the tile would take the click for its bubble.
    server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    enterCity();
    // Leaves the scene deaf to touches before the placement starts, so the placing state has to
    // make the click beside the preview work by itself.
    TouchUtility::touchDisableRecursive(&scene());
    place(kLantern);
    tapTile(100, 9);
    EXPECT_TRUE(isLooking());

    place(kLantern);
    driver_.back();
    EXPECT_TRUE(isLooking());
    // With type id 404 the scene is back to looking with no tap and no back key.
    place(404);
    EXPECT_TRUE(isLooking());
    settle();
    EXPECT_TRUE(placements().empty());
}

TEST_F(PlacementJourney, MissingGoldIsOfferedForDiamonds) {
    server().with([](sandbox::Realm& realm) {
        // Every account is emptied, so the price cannot be paid from any of them and the tick
        // leads to the offer instead of a placement.
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            account.set_count(0);
        }
    });
    enterCity();
    place(kLantern);
    driver_.tap("ok");
    driver_.advance(1);
    shot("place-price");
    driver_.tap("buttonNode/Button");
    settle();
    ASSERT_EQ(placements().size(), 1u);
    // The one message that is sent carries the diamonds; the first tap on the tick sent none.
    EXPECT_GT(placements()[0].diamonds(), 0);
}

TEST_F(PlacementJourney, ARepeatableTypeGoesOnInTheDirectionOfTheLastTwo) {
    server().with([](sandbox::Realm& realm) {
        sandbox::findById(*realm.world().data.mutable_buildingtypes(), kLantern)->set_redo(true);
    });
    enterCity();
    place(kLantern);
    // Confirms at a tile and returns the tile where the next preview then stands, which requires
    // that the placement goes on.
    const auto confirmAt = [&](int x, int y) {
        dragTo(x, y);
        driver_.tap("ok");
        settle();
        driver_.advance(1);
        return std::pair(placing().getCapTile()->x(), placing().getCapTile()->y());
    };
    // After the first building the next preview is two tiles on in both directions. The second is
    // put at (110, 22), a step of (2, 0) from (108, 22), and the same step leads to (112, 22).
    EXPECT_EQ(confirmAt(108, 22), std::pair(110, 24));
    EXPECT_EQ(confirmAt(110, 22), std::pair(112, 22));
    driver_.tap("cancel");
    // The third preview was cancelled, so only the two confirmed buildings were sent.
    EXPECT_EQ(placements().size(), 2u);
    EXPECT_FALSE(placing().getCapTile());
}

TEST_F(PlacementJourney, OnlyAMoveToAnotherFittingPlaceIsSent) {
    enterCity();
    move(kFlowerBedId);
    // Confirmed on its own tile, the move ends at once; the empty list of placements further down
    // covers this tap too.
    driver_.tap("ok");
    EXPECT_TRUE(isLooking());

    move(kFlowerBedId);
    dragTo(113, 8);
    shot("move-misfit");
    EXPECT_FALSE(scene().getStateBuildingReplace()->getConfirmButton()->isEnabled());
    driver_.tap("cancel");
    settle();
    EXPECT_TRUE(placements().empty());
    // A cancel puts the view back on its old tile, and the ground there is taken again.
    EXPECT_EQ(buildingAt(109, 17), city().getBuildingByID(kFlowerBedId));
    EXPECT_EQ(groundAt(109, 17), GridObjectView::kOccupied);

    move(kFlowerBedId);
    // One row further the bed overlaps its own old ground, which must not count as an obstacle.
    dragTo(109, 18);
    shot("move");
    driver_.tap("ok");
    // Looked at before settle(): the building stands in its new place without waiting for the
    // server.
    EXPECT_EQ(buildingAt(109, 18), city().getBuildingByID(kFlowerBedId));
    settle();
    ASSERT_EQ(placements().size(), 1u);
    EXPECT_EQ(placements()[0].buildingid(), kFlowerBedId);
    // The row it left is free, while row 20, two beyond its new tile, is covered.
    EXPECT_EQ(groundAt(109, 17), GridObjectView::kFree);
    EXPECT_EQ(groundAt(109, 20), GridObjectView::kOccupied);
}

TEST_F(PlacementJourney, AGreyedTickOfAMoveThatDoesNotFitKeepsTheMoveGoing) {
    enterCity();
    move(kFlowerBedId);
    dragTo(113, 8);
    const engine::Node& tick = *scene().getStateBuildingReplace()->getConfirmButton();
    ASSERT_FALSE(scene().getStateBuildingReplace()->getConfirmButton()->isEnabled());
    // The tap goes to the tick's place on the screen, where a touch on the disabled button could
    // fall through to the scene and end the move.
    driver_.tap(tick.worldBoundingBox().center());
    driver_.advance(0.2f);
    EXPECT_TRUE(scene().isInState(CityStateId::BuildingReplace)) << "the building is still being moved";
    dragTo(109, 18);
    driver_.tap("ok");
    settle();
    ASSERT_EQ(placements().size(), 1u);
    EXPECT_EQ(buildingAt(109, 18), city().getBuildingByID(kFlowerBedId));
}

TEST_F(PlacementJourney, ABuildingRemovedWhileItIsMovedLeavesItsTilesFree) {
    enterCity();
    move(kFlowerBedId);
    server().with([](sandbox::Realm& realm) {
        proto::Update update;
        // The removal reaches the client as a pushed update in the middle of the move, so the move
        // has to end without putting the bed back on its tiles.
        sandbox::report(update, cm::REMOVE, sandbox::buildingOf(realm, kFlowerBedId));
        realm.pushUpdate(update);
    });
    driver_.waitUntil(isLooking);
    EXPECT_EQ(groundAt(109, 17), GridObjectView::kFree);
}

// Stocks the warehouse before the city is entered and picks from it; a pick leads into the placing
// state of the base class.
class WarehouseJourney : public PlacementJourney {
protected:
    // Buildings are stored in the order of typeIds, with ids counted up from 500: the first gets
    // 500 + 1 - 1 = 500, the fifth 504.
    void open(int actionsUsed, const std::vector<int64_t>& typeIds) {
        server().with([&](sandbox::Realm& realm) {
            go::Warehouse& warehouse = *realm.city().mutable_warehouse();
            warehouse.set_actions(actionsUsed);
            // Four renewals are already made; the price of 28 in the tests below belongs to this
            // count.
            warehouse.set_resetcounter(4);
            for (const int64_t typeId : typeIds) {
                go::Building& building = *warehouse.add_buildings();
                building.set_id(kFirstStoredId + warehouse.buildings_size() - 1);
                building.set_cityid(0);
                building.set_buildingtypeid(typeId);
                building.set_level(1);
            }
        });
        enterCity();
        scene().setState(CityStateId::Warehouse);
        driver_.advance(1);
    }

    // Needs at least one stored building, as the first cell is taken without a check.
    WarehouseViewTableCell& firstCell() { return *driver_.wait<WarehouseViewTable>("tableLayer").getCellArray()[0]; }
    void tapFirstCell() { driver_.tap(firstCell().toWorld(firstCell().contentSize().center())); }

    static constexpr int kFirstStoredId = 500;
};

TEST_F(WarehouseJourney, TheLastStoredBuildingComesFirstAndGoesBackOnTheGrid) {
    open(0, {3101, 3105, 3103, kLantern, kGoldMine});
    shot("warehouse");
    EXPECT_TRUE(driver_.shows("1/2"));
    EXPECT_TRUE(driver_.shows("tableLayer/In the city")) << "a card's count says what it counts";
    tapFirstCell();
    EXPECT_FALSE(driver_.shows("WarehouseView"));
    driver_.advance(1);
    // The tile is held by a reference of its own, so that its coordinates can still be read once
    // the placement is over.
    const engine::Ref<GridObjectTile> tile = placing().getCapTile();
    driver_.tap("ok");
    settle();
    EXPECT_TRUE(placements().empty());
    ASSERT_TRUE(buildingAt(tile->x(), tile->y()));
    // The gold mine was stored last, so it is the first card; it keeps its stored id, 504, and no
    // placement message is sent for it.
    EXPECT_EQ(buildingAt(tile->x(), tile->y())->getID(), kFirstStoredId + 4);
    EXPECT_EQ(city().getWarehouse().buildings_size(), 4);
}

TEST_F(WarehouseJourney, WithoutActionsAPickOffersTheResetAtItsDoubledPrice) {
    open(5, {3101});
    const auto diamonds = Client::sharedInstance()->getUser().diamonds();
    tapFirstCell();
    driver_.advance(1);
    shot("warehouse-reset");
    // The pick opens the offer instead of a placement, because all five actions are used.
    EXPECT_TRUE(driver_.shows("AlertBox/28"));
    driver_.tap("buttonNode/Button");
    settle();
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds - 28);
    EXPECT_TRUE(driver_.shows("Actions left today: 5/5"));
}

TEST_F(WarehouseJourney, WithEveryActionLeftThereIsNothingToRenewOrToPay) {
    open(0, {3101});
    const auto diamonds = Client::sharedInstance()->getUser().diamonds();
    EXPECT_TRUE(driver_.shows("Actions left today: 5/5"));
    auto& renew = dynamic_cast<engine::Button&>(*driver_.find("WarehouseView/refreshButton"));
    EXPECT_FALSE(renew.isEnabled());
    // Tapped by its place on the screen, the disabled button must not open the offer either.
    driver_.tap(renew.worldBoundingBox().center());
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("AlertBox"));
    // Nor does the server take a price for it.
    gameCommand::ResetDailyWarehouseActions::create(0)->execute(false);
    settle();
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds);
    driver_.tap("closeButton");

    // Once an action is used, the renewal is there.
    gameCommand::CBKeep::create(0, kFlowerBedId)->execute(false);
    settle();
    scene().setState(CityStateId::Warehouse);
    driver_.advance(0.2f);
    // Putting one building away costs one action, which leaves 4 of 5.
    EXPECT_TRUE(driver_.shows("Actions left today: 4/5"));
    EXPECT_TRUE(dynamic_cast<engine::Button&>(*driver_.find("WarehouseView/refreshButton")).isEnabled());
}

TEST_F(WarehouseJourney, RenewWithAnActionUsedTakesItsPriceAndGivesEveryActionBack) {
    open(1, {3101});
    const auto diamonds = Client::sharedInstance()->getUser().diamonds();
    EXPECT_TRUE(driver_.shows("Actions left today: 4/5"));
    driver_.tap("WarehouseView/refreshButton");
    ASSERT_TRUE(driver_.shows("AlertBox/28")) << "the offer names its price, doubled by the renewals made";
    driver_.tap("buttonNode/Button");
    settle();
    // The price is the same 28 as with all five actions used: it follows the renewals made, not
    // the actions spent.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds - 28);
    EXPECT_TRUE(driver_.shows("Actions left today: 5/5"));
    EXPECT_FALSE(dynamic_cast<engine::Button&>(*driver_.find("WarehouseView/refreshButton")).isEnabled());
}

TEST_F(WarehouseJourney, AStoredBuildingIsDescribedOverTheWarehouse) {
    open(0, {kGoldMine});
    driver_.tap("tableLayer/buttonInfo");
    shot("warehouse-description");
    EXPECT_TRUE(driver_.shows("BuildingDescriptionView/Gold Mine"));
    driver_.tap("closeButton");
    EXPECT_FALSE(driver_.shows("BuildingDescriptionView"));
    // The close button took away only the description, and the warehouse beneath it stays open.
    EXPECT_TRUE(scene().isInState(CityStateId::Warehouse));
}

TEST_F(WarehouseJourney, AnEmptyWarehouseSaysSoUntilABuildingIsPutAway) {
    open(0, {});
    shot("warehouse-empty");
    EXPECT_TRUE(driver_.shows("emptyLabel"));
    driver_.tap("closeButton");
    EXPECT_TRUE(isLooking());

    gameCommand::CBKeep::create(0, kFlowerBedId)->execute(false);
    settle();
    EXPECT_FALSE(buildingAt(109, 17));
    scene().setState(CityStateId::Warehouse);
    driver_.advance(0.2f);
    EXPECT_FALSE(driver_.shows("emptyLabel"));
    // A building put away keeps its id in the warehouse.
    EXPECT_EQ(firstCell().getBuilding().id(), kFlowerBedId);
    EXPECT_TRUE(driver_.shows("Actions left today: 4/5"));
}

TEST_F(PlacementJourney, TheDebrisWindowShowsTimeAndRewardsAndReportsItsButton) {
    enterCity();
    // The window is loaded and filled by hand, without a building being picked in the city.
    GarbageWindow* window = GarbageWindow::load();
    window->setIgnoresAnchor(false);
    window->setPosition(scene().getScreenCenterPoint());
    window->setBuilding(*Building::create(0, kBoulders));
    scene().getNodeScreenCenter()->addChild(window);
    int presses = 0;
    window->pressSignal.connect([&] { ++presses; });
    driver_.advance(1);
    shot("debris");
    EXPECT_TRUE(driver_.shows("10s"));
    EXPECT_EQ(driver_.wait("horizontalGroupLayer").childCount(), 3u);
    driver_.tap("destroyButton");
    EXPECT_EQ(presses, 1);

    // The same window is filled a second time, so the time and rewards of the first building must
    // be replaced, not added to.
    window->setBuilding(*city().getBuildingByID(kFountainId));
    driver_.advance(0.1f);
    shot("debris-nothing");
    EXPECT_TRUE(driver_.shows("Instantly"));
    EXPECT_TRUE(driver_.shows("Nothing"));
}

}  // namespace
// A normal placement is no fault: the crash reporter hears nothing of it.
TEST_F(PlacementJourney, ABuildingBoughtAndPlacedLeavesNoWarningInTheLog) {
    enterCity();
    driver_.tap("buildingButton");
    driver_.tap(driver_.wait("ShopItem/buyButton"));
    driver_.advance(1);
    ASSERT_TRUE(scene().isInState(CityStateId::BuildingBuild)) << driver_.dump();
    ASSERT_TRUE(placing().checkAccept());
    driver_.tap("ok");
    settle();
    ASSERT_EQ(placements().size(), 1u);
    // Reads the whole log line by line. A line fails the test only if it is a warning or an error
    // and also names one of the two placement sources; warnings from elsewhere are let through.
    std::istringstream lines(console());
    for (std::string line; std::getline(lines, line);) {
        const bool warns = line.starts_with("WARNING |") || line.starts_with("  ERROR |");
        EXPECT_FALSE(warns && (line.find("CityStateBuildingBuild.cpp") != std::string::npos ||
                               line.find("CityBuildingView.cpp") != std::string::npos))
            << line;
    }
}
