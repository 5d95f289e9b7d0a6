/*
 * Plays the item bag as a player would, by tapping nodes through a driver, against a sandbox
 * server whose realm the tests can alter. InventoryJourney holds the shared steps for opening the
 * bag, choosing an item and using it, and its subclasses add screen sizes, armies, raids or
 * changed craft rules. Realm changes that must hold from the start are made in fixture
 * constructors or before enterCity(); a later change has to be pushed to the client as an update.
 * Tests then compare three views of one action: the labels and windows on screen, the requests the
 * server received, and the client's own model. Node paths are made of node names or shown texts,
 * so a changed caption can break a tap as well as a check.
 */
#include <functional>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "map_command.pb.h"

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "journeys/BagCells.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/stat/Bufs.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "sandbox/Economy.h"
#include "sandbox/features/Armies.h"
#include "screens/inventory/InventoryInfoView.h"
#include "screens/inventory/InventoryItemCell.h"
#include "screens/inventory/InventorySellView.h"
#include "screens/inventory/InventoryWindow.h"
#include "screens/inventory/TeleportCoordinatesWindow.h"
#include "screens/map/MapView.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "support/ScreenOf.h"
#include "support/Stores.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/text/ValueLineCreator.h"
#include "ui/window/frame/WindowBasisManager.h"
#include "ui/window/input/EditBox.h"
#include "ui/window/root/ViewModel.h"

namespace {

using testing::ElementsAre;

constexpr int kHourglass = 5;  // a scroll, 25 held, sold for 50 gold
// Fury and Vigour are two buffs of one group: using the first is free of questions, and using the
// second while the first runs raises the replacement dialog.
constexpr int kFury = 7;
constexpr int kVigour = 8;
constexpr int kFragment = 9;  // 10 held, 3 make a chest of type 900
// The Waystone asks for coordinates, while the Portal lets the server choose the place, so the two
// send different requests: Teleport and RandomTeleport.
constexpr int kWaystone = 60;
constexpr int kPortal = 61;
// The text serves as the last part of a node path, so it must match the shown message letter for
// letter. The alert over the map and the dialog of the bag are both checked against it.
constexpr char kArmiesAway[] =
    "Every army must be back and released into the reserve first. An army at home waits in the Army Centre until you "
    "tap Release.";

class InventoryJourney : public JourneyTest {
protected:
    InventoryJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        // The newest item first: the hourglass, then the others by id.
        server().with([](sandbox::Realm& realm) {
            // Each item gets its own age, so the order of the bag is fixed. Item 7 is dated 7000
            // ms before the start and item 60 is dated 60000 ms before it, so a higher id means an
            // older item, and the hourglass at 0 ms comes first.
            for (go::Item& item : *realm.user().mutable_items()) {
                item.set_createtime(kStartTimeMs - (item.id() == kHourglass ? 0 : 1000 * item.id()));
            }
        });
    }

    static WindowModel& windows() { return *Game::getModel()->getWindowModel(); }
    // Looks at the top of the window stack alone: a window covered by another one counts as not
    // open, and an empty stack gives false. Tests use this to prove that the windows above the bag
    // have gone.
    static bool isOpen(WindowState::Type type) {
        const auto top = windows().getTopState();
        return top && top->getType() == type;
    }

    void openBag() {
        driver_.tap("inventoryButton");
        driver_.wait("InventoryWindow");
    }
    // Tabs carry no text that a path could name, so they are picked by their place in the layer,
    // counted from 0.
    void selectTab(size_t index) {
        engine::Node* tabs = driver_.find("InventoryWindow/tabPanel/horizontalLayer");
        // A fatal assertion in a helper returns from the helper and not from the test that called
        // it, so the test goes on with the old tab still chosen.
        ASSERT_TRUE(tabs);
        driver_.tap(*tabs->children().at(index));
    }
    /// The cell of the item that shows this count.
    void openItem(const std::string& count) {
        // The count is the text that the path looks for, so this overload suits an item whose
        // count no other visible cell shows, such as the 25 hourglasses.
        driver_.tap("InventoryWindow/" + count);
        driver_.wait("InventoryInfoWindow");
    }
    // Finds the cell by item id, for items whose count does not tell them apart. The bag must
    // already be open on a tab that lists the item.
    void openItem(int itemId) {
        InventoryItemCell* cell = bagCellOf(driver_.wait("InventoryWindow/tableLayer"), itemId);
        ASSERT_TRUE(cell) << itemId;
        driver_.tap(*cell);
        driver_.wait("InventoryInfoWindow");
    }
    /// The use button comes before the sell button.
    void useItem() { driver_.tap(*driver_.wait("InventoryInfoWindow/buttonLayer").children().at(0)); }
    /// Uses the Wild Portal from the bag and says yes.
    void teleportWithThePortal() {
        // Goes through to the server's answer but checks nothing about it, so that the same steps
        // serve a teleport that succeeds and one that is refused. It needs all armies home;
        // otherwise the dialog's button merely closes a refusal.
        openBag();
        openItem(kPortal);
        useItem();
        driver_.wait("DialogWindow");
        driver_.tap("DialogWindow/buttonLayer/LabelButton");
        settle();
    }
    // Waits for the label before reading it, so a text can be asked for right after the tap that
    // brings it up.
    std::string label(const std::string& name) { return driver_.wait<engine::Label>(name).text(); }
    /// One of the city's armies is away when the game starts.
    void sendAnArmyAway() {
        // Call this before enterCity(), so that the client learns of the army with its first data.
        // The army is not marked as back, unlike the one in SmallInventoryArmyHomeJourney, which
        // stands at home and waits for its release.
        server().with([](sandbox::Realm& realm) {
            pb::army::Army& army = *realm.city().add_attackarmies();
            army.set_id(1);
            army.set_cityid(0);
        });
    }
    /// Plays on until the world's first raider sets out against the city.
    void awaitRaidWarning() {
        // The condition moves the game on by itself: each check first steps by 10 and then looks
        // for the under-attack notification in the client. The wait ends on what the client knows,
        // not on what the server has planned.
        driver_.waitUntil(
            [&] {
                step(10);
                return Client::sharedInstance()->getGameNotificationCenter()->exists(NT_UNDER_ATTACK);
            },
            2000);
        settle();
    }

    // Run this after the bag is closed. It checks the model and the scene apart, because a window
    // state left on the stack could keep the city from taking touches even when nothing is seen.
    void expectBagAnswers() {
        settle();
        driver_.advance(1);
        EXPECT_FALSE(windows().getTopState());
        EXPECT_TRUE(cityTakesTouches()) << driver_.dump();
    }
};

// The hourglass with its count of 25 serves as the marker here: it is listed on tabs 0 and 2 and
// absent from tab 1, which shows that the tabs really filter.
TEST_F(InventoryJourney, TheBagListsItemsByTabNewestFirstAndCountsDownWhatRunsOut) {
    enterCity();
    openBag();
    shot("bag");
    // The tabs have no labels: each icon stands in the middle of its tab, not beside an empty space.
    engine::Node* tabs = driver_.find("InventoryWindow/tabPanel/horizontalLayer");
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->children().size(), 5u);
    for (engine::Node* tab : tabs->children()) {
        // The icon sits among the parts of the tab's first child, and parts with other names are
        // passed over. Its middle may differ from the tab's by at most 1.
        for (engine::Node* part : tab->children().front()->children()) {
            if (part->name() == "itemSprite") {
                EXPECT_NEAR(part->worldBoundingBox().midX(), tab->worldBoundingBox().midX(), 1);
            }
        }
    }
    // All five stand on the tab bar, none running under the frame.
    const engine::Rect bar = driver_.find("InventoryWindow/tabPanel")->worldBoundingBox();
    // Checking the first tab's left edge and the last tab's right edge is enough for a row laid
    // out from left to right. The slack of 1 allows for rounding.
    EXPECT_GE(tabs->children().front()->worldBoundingBox().minX(), bar.minX() - 1);
    EXPECT_LE(tabs->children().back()->worldBoundingBox().maxX(), bar.maxX() + 1);
    EXPECT_TRUE(driver_.shows("InventoryWindow/25"));
    // A function rather than a stored cell, since the list belongs to the tab chosen at the moment
    // of the call. It must be called again after each change of tab, and the tab must hold at
    // least one item.
    const auto first = [] {
        return Game::getViewModel()->getInventoryWindowManager()->getCellManagerVectorByCurrentTab().at(0);
    };
    EXPECT_EQ(first()->getItem()->getId(), kHourglass);

    selectTab(1);
    EXPECT_FALSE(driver_.shows("InventoryWindow/25"));
    selectTab(2);
    EXPECT_TRUE(driver_.shows("InventoryWindow/25"));
    EXPECT_EQ(first()->getItem()->getId(), kHourglass);

    selectTab(4);
    // The text is kept from before the time passes, and the check asks just for a change, so it
    // does not depend on how the remaining time is written.
    const std::string left = label("InventoryWindow/timePanel/label");
    driver_.advance(61);
    EXPECT_NE(label("InventoryWindow/timePanel/label"), left);

    // Leaves a tab other than the first one chosen before closing, so that the check after
    // reopening proves that the choice is reset to tab 0 and not remembered.
    selectTab(3);
    driver_.tap("InventoryWindow/closeButton");
    driver_.advance(1);
    openBag();
    EXPECT_EQ(Game::getViewModel()
                  ->getInventoryWindowManager()
                  ->getWindowBasisManager()
                  ->getTabPanelManager()
                  ->getSelectedTabIndex(),
              0);
    EXPECT_TRUE(driver_.shows("InventoryWindow/25"));
}

// Sells part of a stack and then has a second sale refused, to show that the client's count
// follows the server's answer and not the tap.
TEST_F(InventoryJourney, SellingTakesTheChosenAmountAndClosesBothWindows) {
    enterCity();
    openBag();
    openItem("25");
    shot("item");
    driver_.tap("InventoryInfoWindow/Sell");
    driver_.wait("InventoryEditWindow");
    // The slider starts at the whole stack, so a player who confirms at once sells everything.
    EXPECT_EQ(label("sliderCountLabel"), "25");
    // Goes down one piece per tap: 18 taps, with step running from 25 to 8, bring the slider from
    // 25 to 7.
    for (int step = 25; step > 7; --step) {
        driver_.tap("sliderBar/decrementButton");
    }
    EXPECT_EQ(label("sliderCountLabel"), "7");
    // The price follows the slider: 7 pieces at 50 gold make 350.
    EXPECT_TRUE(driver_.shows("InventoryEditWindow/pricePanel/350"));
    shot("sell");

    driver_.tap("InventoryEditWindow/button");
    settle();
    driver_.advance(0.5f);
    const auto sales = server().received<proto::ItemsSale_in>();
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0].itemid(), kHourglass);
    EXPECT_EQ(sales[0].count(), 7);
    // The bag on top of the stack means that both the amount window and the item window above it
    // have closed.
    EXPECT_TRUE(isOpen(WindowState::INVENTORY));
    // 25 held less 7 sold leaves 18, and the open bag shows it without being reopened.
    EXPECT_TRUE(driver_.shows("InventoryWindow/18"));

    // The refusal is set up before the tap, so it meets the next sale. That sale offers all 18
    // pieces, the slider's starting value, and the count must still be 18 afterwards.
    server().refuse(proto::ItemsSale, cm::INCORRECTDATA);
    openItem("18");
    driver_.tap("InventoryInfoWindow/Sell");
    driver_.tap(driver_.wait("InventoryEditWindow/button"));
    settle();
    driver_.advance(0.5f);
    EXPECT_EQ(Client::sharedInstance()->getInventory()->getItems().at(kHourglass)->getCount(), 18);
}

// With 10 fragments and 3 to a chest, at most 3 chests can be made (9 parts, 1 left over). One
// step down leaves 2 chests, which take 6 parts and leave 4.
TEST_F(InventoryJourney, CraftingSendsThePartsOfTheChosenOutputs) {
    enterCity();
    openBag();
    openItem("10");
    driver_.tap("InventoryInfoWindow/Craft");
    driver_.wait("InventoryEditWindow");
    shot("craft");
    EXPECT_EQ(label("sliderCountLabel"), "3");
    EXPECT_EQ(label("toItemCell/countLabel"), "3") << "the output of three crafts";
    driver_.tap("sliderBar/decrementButton");
    EXPECT_EQ(label("toItemCell/countLabel"), "2");
    driver_.tap("InventoryEditWindow/button");
    settle();
    const auto uses = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(uses.size(), 1u);
    // The request lists one entry for each part used, not an id with a count, so two chests appear
    // as the fragment's id six times.
    EXPECT_THAT(uses[0].items(), ElementsAre(kFragment, kFragment, kFragment, kFragment, kFragment, kFragment));
    EXPECT_EQ(uses[0].cmdid(), go::ICI_MANUFACTURE);
    EXPECT_EQ(uses[0].spec(), 900);
    // These fields must be absent and not merely zero. Diamonds are sent when gold is missing, as
    // the older craft window's test shows.
    EXPECT_FALSE(uses[0].has_subject());
    EXPECT_FALSE(uses[0].has_diamonds());
    driver_.advance(0.5f);
    EXPECT_TRUE(isOpen(WindowState::INVENTORY));
    EXPECT_EQ(Client::sharedInstance()->getInventory()->getItems().at(kFragment)->getCount(), 4);
    // Two chests were made and the count of the type is 3, so one of them was there before the
    // craft.
    EXPECT_EQ(Client::sharedInstance()->getInventory()->getCountOfType(900), 3);
}

// Covers both paths of a buff: with no effect running the request goes out at once, and with one
// of the same group running it waits for the player's consent.
TEST_F(InventoryJourney, ABuffOfABusyGroupAsksFirst) {
    enterCity();
    openBag();
    openItem(kFury);
    useItem();
    settle();
    driver_.advance(0.5f);
    ASSERT_EQ(server().received<proto::ItemsUse_in>().size(), 1u) << "no conflict: sent at once";
    EXPECT_TRUE(isOpen(WindowState::INVENTORY));
    // The running effect is the premise of the second half. Without it Vigour would meet no
    // conflict and no dialog would come.
    ASSERT_EQ(Client::sharedInstance()->getBufs()->getActiveBufs().size(), 1u);

    openItem(kVigour);
    useItem();
    driver_.wait("DialogWindow");
    EXPECT_EQ(label("DialogWindow/titleLabel"), "Replace the effect");
    EXPECT_TRUE(driver_.shows("DialogWindow/BufSmallView"));
    shot("buff-conflict");
    // The count is still 1 while the question stands, so the second request can come only from the
    // tap on OK below.
    EXPECT_EQ(server().received<proto::ItemsUse_in>().size(), 1u);
    driver_.tap("DialogWindow/OK");
    settle();
    const auto uses = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_THAT(uses[1].items(), ElementsAre(kVigour));
    EXPECT_EQ(uses[1].cmdid(), go::ICI_USE_BUF);
    EXPECT_EQ(uses[1].spec(), 0);
    EXPECT_TRUE(isOpen(WindowState::INVENTORY));
    driver_.tap("InventoryWindow/closeButton");
    expectBagAnswers();
}

TEST_F(InventoryJourney, TheCoordinatesTakeDigitsOnlyAndLeaveNoWindowBehind) {
    enterCity();
    openBag();
    openItem(kWaystone);
    useItem();
    driver_.wait("TeleportCoordinatesWindow");
    shot("teleport");
    // The keyboard gives digits only; a text from elsewhere is checked all the same.
    const auto coordinates = Game::getViewModel()->getTeleportCoordinatesWindowManager();
    // Setting the text through the manager goes past the keyboard, so letters can reach the field.
    // After the tap on the button the coordinates window must still be on top.
    coordinates->getXEditBoxManager()->setText("12a");
    driver_.tap("TeleportCoordinatesWindow/button");
    EXPECT_TRUE(isOpen(WindowState::TELEPORT));

    driver_.tap("xEditBox");
    driver_.type("123");
    driver_.tap("yEditBox");
    driver_.type("45");
    // The typed digits have replaced the earlier text in the field and were not added after it.
    EXPECT_EQ(coordinates->getXEditBoxManager()->getText(), "123");
    driver_.tap("TeleportCoordinatesWindow/button");
    EXPECT_FALSE(windows().getTopState()) << "no window is left to hold the touches";
    // A running map can still be without its object layer, so all three conditions are needed
    // before the map's contents are looked at.
    driver_.waitUntil([] {
        const MapView* map = MapView::current();
        return map && map->isRunning() && map->getObjectLayer() != nullptr;
    });
    settle();
    const auto jars = server().received<proto::GetJarData_in>();
    ASSERT_FALSE(jars.empty());
    // The map is asked for by jar, not by cell. A jar spans ten cells each way, so cell x 123 lies
    // in jar 12 and cell y 45 in jar 4, the whole part of a division by ten.
    EXPECT_EQ(jars[0].x(), 12);
    EXPECT_EQ(jars[0].y(), 4);
    EXPECT_EQ(MapView::current()->getLabelJarCoordinates()->text(), "x: 123\ny: 45");
    EXPECT_TRUE(MapView::current()->getShowTeleportOnStart()) << "the map opens with the teleport choice";
    // The alert over the map has to be answered before the bag is opened from the map below.
    driver_.tap(driver_.wait("AlertBox/OK"));

    MapView& map = *MapView::current();
    // Opens the bag by way of the map's state. Closing it must bring the map back to Look, or the
    // map would still count itself as showing the bag.
    map.setState(MapStateId::Inventory);
    driver_.wait("InventoryWindow");
    driver_.tap("InventoryWindow/closeButton");
    driver_.advance(1);
    EXPECT_FALSE(windows().getTopState());
    EXPECT_TRUE(map.isInState(MapStateId::Look));
}

// This refusal is decided in the client: no request leaves, in contrast to a raid, where the
// server is asked and says no. The dialog's Yes just closes it and leaves the item window on top.
TEST_F(InventoryJourney, ARandomTeleportSpendsTheItemUnlessAnArmyIsAway) {
    sendAnArmyAway();
    enterCity();
    openBag();
    openItem(kPortal);
    useItem();
    driver_.wait("DialogWindow");
    EXPECT_EQ(label("DialogWindow/titleLabel"), "Cannot teleport");
    EXPECT_TRUE(driver_.shows("DialogWindow/buttonLayer/LabelButton/Yes"));
    shot("inventory-teleport-armies-away");
    driver_.tap("DialogWindow/buttonLayer/LabelButton");
    EXPECT_TRUE(server().received<proto::RandomTeleport_in>().empty());
    EXPECT_TRUE(isOpen(WindowState::INVENTORY_INFO));
}

TEST_F(InventoryJourney, ARandomTeleportWithEveryArmyHomeSpendsTheItemAndClosesAll) {
    enterCity();
    teleportWithThePortal();
    const auto teleports = server().received<proto::RandomTeleport_in>();
    ASSERT_EQ(teleports.size(), 1u);
    EXPECT_EQ(teleports[0].cityid(), 0);
    EXPECT_EQ(teleports[0].itemid(), kPortal);
    // The last portal takes its entry with it: the client drops the item from the map of items and
    // keeps no entry with a count of zero. Reading it with at() from here on would throw.
    EXPECT_FALSE(Client::sharedInstance()->getInventory()->getItems().contains(kPortal));
    EXPECT_FALSE(windows().getTopState());
    // The city's new place is shown on the map.
    driver_.waitUntil([] { return MapView::current() && MapView::current()->isRunning(); });
    settle();
    // Checked a second time because the change to the map comes after the first check, and it must
    // not bring a window back.
    EXPECT_FALSE(windows().getTopState());
}

/// The bag on a tall phone, while a raid is on its way.
class InventoryUnderAttackJourney : public InventoryJourney {
protected:
    // The base fixture is already built when this body runs, and the frame is set before the
    // test's own steps begin.
    InventoryUnderAttackJourney() { engine::Director::instance().setFrameSize({2778, 1284}); }

    /// Uses the portal while the raid comes, and answers the refusal, which keeps the portal, by going to defend.
    void teleportIntoTheRefusal(const std::string& shotName, const std::function<void()>& expectStaying) {
        teleportWithThePortal();
        driver_.advance(0.5f);
        // The request does go out: the server refuses it, and the client turns that refusal into
        // the question. This is why one request is expected together with a portal that is kept.
        ASSERT_EQ(server().received<proto::RandomTeleport_in>().size(), 1u);
        EXPECT_TRUE(
            driver_.shows("AlertBox/An enemy army is on its way to your city, and the city cannot move before the "
                          "fight. Stay and defend it?"))
            << driver_.dump();
        EXPECT_TRUE(Client::sharedInstance()->getInventory()->getItems().contains(kPortal)) << "the portal is kept";
        expectStaying();
        shot(shotName);

        driver_.tap("AlertBox/Yes");
        settle();
        driver_.advance(0.5f);
        EXPECT_FALSE(driver_.shows("AlertBox"));
        EXPECT_TRUE(driver_.shows("ArmyDefenceView")) << "the garrison, where the coming fight is met";
    }
};

TEST_F(InventoryUnderAttackJourney, ARandomTeleportWhileARaidIsOnItsWayIsRefusedKeepsTheItemAndLeadsToTheGarrison) {
    enterCity();
    awaitRaidWarning();
    // The place is copied before the portal is used, so the later comparison does not read the
    // same live values twice.
    const std::pair<int, int> home{Client::sharedInstance()->getCurCity()->getX(),
                                   Client::sharedInstance()->getCurCity()->getY()};
    teleportIntoTheRefusal("inventory-teleport-under-attack", [&] {
        EXPECT_EQ(
            std::pair(Client::sharedInstance()->getCurCity()->getX(), Client::sharedInstance()->getCurCity()->getY()),
            home);
        EXPECT_FALSE(MapView::current() && MapView::current()->isRunning()) << "the city stays where it stands";
    });
}

TEST_F(InventoryUnderAttackJourney, ARandomTeleportUsedOnTheMapWhileARaidIsOnItsWayIsToldThereInTheCitysWords) {
    enterCity();
    awaitRaidWarning();
    // Keeps the address of the map that is open now. Comparing it with the current map afterwards
    // shows that the refusal neither closed the map nor built a new one.
    MapView& map = mapWays::openMap(game_);
    teleportIntoTheRefusal("inventory-teleport-under-attack-map",
                           [&] { EXPECT_EQ(MapView::current(), &map) << "the map stays as it is"; });
}

TEST_F(InventoryJourney, ARandomTeleportUsedOnTheMapShowsTheCitysNewPlace) {
    enterCity();
    mapWays::openMap(game_);
    // A reference to the client's live city: the same object is read before and after the
    // teleport, while the pairs keep copies of both places.
    const City& city = *Client::sharedInstance()->getCurCity();
    const std::pair<int, int> home{city.getX(), city.getY()};
    teleportWithThePortal();
    ASSERT_EQ(server().received<proto::RandomTeleport_in>().size(), 1u);
    const std::pair<int, int> moved{city.getX(), city.getY()};
    // Stops here if the city did not move, since the label check below would then say nothing
    // about a new place.
    ASSERT_NE(moved, home);
    mapWays::awaitMap(game_);
    EXPECT_EQ(label("labelJarCoordinates"),
              "x: " + std::to_string(moved.first) + "\ny: " + std::to_string(moved.second))
        << "the map looks at the city where it now stands";
}

}  // namespace

namespace {

namespace stat = pb::statvalue;

/// The item window of the older screens, with its dialogs and buff cells.
class OlderItemWindowJourney : public InventoryJourney {
protected:
    // Income from mines would change the gold while a test runs, and the exact room that
    // leaveRoomFor() leaves would no longer hold. The change is made before the client enters.
    OlderItemWindowJourney() {
        // Without mines the stores fill only by what is sold.
        server().with([](sandbox::Realm& realm) {
            for (go::Building& building : *realm.city().mutable_building()) {
                auto& processes = *building.mutable_processes();
                processes.erase(std::remove_if(processes.begin(), processes.end(),
                                               [](const pb::process::Process& process) {
                                                   return process.processtype() == pb::process::MINING;
                                               }),
                                processes.end());
            }
        });
    }

    // The item must be held: at() throws once the last piece has gone and the entry with it.
    static InventoryModel* held(int id) { return Client::sharedInstance()->getInventory()->getItems().at(id); }

    /// The player holds `count` fragments, and their craft takes five of them and `gold` of gold.
    void holdFragmentsForACraft(int count, int64_t gold) {
        server().with([=](sandbox::Realm& realm) {
            sandbox::findById(*realm.user().mutable_items(), kFragment)->set_count(count);
            go::ItemCommand& command = *sandbox::findById(*realm.world().data.mutable_itemcommands(), 9);
            // Only parameters already present in the command are changed; a missing key is not
            // added. The values are stored as text, hence the strings.
            for (auto& parameter : *command.mutable_params()) {
                if (parameter.key() == go::ICK_REQUIRED_ITEMS_COUNT) {
                    parameter.set_value("5");
                } else if (parameter.key() == go::ICK_REQUIRED_RESOURCE_COUNT) {
                    parameter.set_value(std::to_string(gold));
                }
            }
        });
    }

    // Loads the older view directly, without going through the bag, so these windows do not appear
    // on the WindowModel stack by this route. Tests look for them by node name instead.
    InventoryInfoView& openOlder(InventoryModel* item) {
        InventoryInfoView* view = InventoryInfoView::Load();
        view->setModel(item);
        driver_.advance(0.5f);
        return *view;
    }

    /// Fills the stores of the city up to `room` short of the hall's capacity.
    void leaveRoomFor(int64_t room) {
        const City& city = *Client::sharedInstance()->getCurCity();
        // The free space is the capacity of building 0 less the gold held now. With a capacity of
        // 5000, 2000 held and a room of 1250, the free space is 3000 and 1750 is earned, which
        // leaves exactly 1250. The free space must be at least `room`, or the amount to earn turns
        // negative.
        const int64_t free = static_cast<int64_t>(city.getBuildingByID(0)->getStat(stat::GOLD_CAPACITY)) -
                             city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
        server().with([&](sandbox::Realm& realm) {
            // Earning changes the server's realm, and the update that it fills carries the change
            // to the client. Without the push the client would go on judging sales by its old
            // amount.
            proto::Update update;
            sandbox::earn(realm, cm::GOLD, free - room, update);
            realm.pushUpdate(update);
        });
        settle();
    }
};

TEST_F(OlderItemWindowJourney, TheRewardsItemLineOpensTheItemWithoutButtons) {
    enterCity();
    // The line names an item by type and is not tied to a piece that the player holds, which is
    // why the window it opens has no price and neither button.
    auto* line = ValueLineCreator::createWithObjectType(cm::OT_ITEM, 424, 1, true, true, engine::kWhite);
    line->setPosition({300, 300});
    // The line must be in the running scene and on the screen before a tap can reach it.
    engine::Director::instance().runningScene()->addChild(line);
    driver_.advance(0.1f);
    driver_.tap(*line);
    driver_.wait("InventoryInfoView");
    shot("older-item");
    EXPECT_EQ(label("InventoryInfoView/labelName"), "Wild Portal");
    EXPECT_FALSE(driver_.shows("InventoryInfoView/buttonSell"));
    EXPECT_FALSE(driver_.shows("InventoryInfoView/buttonUse"));
    EXPECT_FALSE(driver_.shows("InventoryInfoView/labelPriceHead"));
}

TEST_F(OlderItemWindowJourney, ASaleThatJustFitsTheStoresAsksNothingAndOneThatDoesNotWarns) {
    enterCity();
    // Room for 25 pieces at 50 gold, 1250 in all: the largest sale that still fits. One gold less
    // would put the same sale over the limit.
    leaveRoomFor(25 * 50);
    openOlder(held(kHourglass));
    driver_.tap("InventoryInfoView/buttonSell");
    driver_.wait("InventorySellView");
    driver_.tap("InventorySellView/maxButton");
    EXPECT_EQ(label("InventorySellView/labelCount"), "25/25");
    shot("older-sell");
    driver_.tap("InventorySellView/buttonSell");
    settle();
    ASSERT_EQ(server().received<proto::ItemsSale_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::ItemsSale_in>()[0].count(), 25);
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_FALSE(driver_.shows("InventorySellView"));

    // The first sale has filled the stores to the brim, so any sale that brings gold is now too
    // much and must ask first.
    openOlder(held(kFragment));
    driver_.tap("InventoryInfoView/buttonSell");
    driver_.tap(driver_.wait("InventorySellView/plusButton"));
    driver_.tap("InventorySellView/buttonSell");
    driver_.wait("AlertBox");
    EXPECT_EQ(server().received<proto::ItemsSale_in>().size(), 1u) << "nothing is sold before the answer";
}

TEST_F(OlderItemWindowJourney, CraftingCountsThePartsAndOffersDiamondsForTheMissingGold) {
    // Seven parts are enough for one craft of five with two left over, so the parts are no
    // obstacle, and the price of 100000 gold is what the city lacks.
    holdFragmentsForACraft(7, 100000);
    enterCity();
    openOlder(held(kFragment));
    EXPECT_THAT(label("InventoryInfoView/labelRequired"), testing::EndsWith("7/5"));
    driver_.tap("InventoryInfoView/buttonUse");
    driver_.wait("InventoryCraftView");
    shot("older-craft");
    // This label sets the parts held against the parts needed, while labelCount sets the chosen
    // crafts against the possible ones: 7/5 parts allow 1/1 craft.
    EXPECT_EQ(label("InventoryCraftView/labelItemCount"), "7/5");
    EXPECT_EQ(label("InventoryCraftView/labelCount"), "1/1");
    driver_.tap("InventoryCraftView/buttonCraft");
    driver_.wait("AlertBox");
    // While the question stands nothing is sent; the request goes out with the player's Yes and
    // carries the diamonds that pay for the gold.
    EXPECT_TRUE(server().received<proto::ItemsUse_in>().empty());
    driver_.tap("AlertBox/Yes");
    settle();
    const auto uses = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].items_size(), 5);
    // The test asks just that some diamonds are offered, so a new rate between gold and diamonds
    // does not break it.
    EXPECT_GT(uses[0].diamonds(), 0);
    EXPECT_EQ(uses[0].spec(), 900);
}

TEST_F(OlderItemWindowJourney, PlusMinusAndMaxSetHowManyAreCraftedOrSoldAndThatIsWhatIsSent) {
    // One gold per craft keeps the missing-gold question away, so the parts alone set the limit:
    // 16 divided by 5 gives 3.
    holdFragmentsForACraft(16, 1);
    enterCity();
    openOlder(held(kFragment));
    driver_.tap("InventoryInfoView/buttonUse");
    driver_.wait("InventoryCraftView");
    EXPECT_EQ(label("InventoryCraftView/labelCount"), "1/3");
    // Runs past both ends on purpose. A fourth craft is not offered and the count stays at 3/3,
    // and below zero it stays at 0/3. The last step leaves 2, which is the number crafted next.
    const std::pair<const char*, const char*> crafts[] = {
        {"plusButton", "2/3"},  {"plusButton", "3/3"},  {"plusButton", "3/3"},
        {"minusButton", "2/3"}, {"minusButton", "1/3"}, {"minusButton", "0/3"},
        {"minusButton", "0/3"}, {"maxButton", "3/3"},   {"minusButton", "2/3"},
    };
    for (const auto& [button, count] : crafts) {
        driver_.tap(std::string("InventoryCraftView/") + button);
        EXPECT_EQ(label("InventoryCraftView/labelCount"), count) << "after " << button;
    }
    driver_.tap("InventoryCraftView/buttonCraft");
    settle();
    const auto uses = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].items_size(), 10) << "two crafts of five parts each";
    driver_.advance(0.5f);

    openOlder(held(kFragment));
    driver_.tap("InventoryInfoView/buttonSell");
    driver_.wait("InventorySellView");
    // The craft took 10 of the 16 parts, so 6 are left to sell. A sale stops at 1 on the way down,
    // where a craft goes to 0.
    const std::pair<const char*, const char*> sales[] = {
        {"plusButton", "2/6"}, {"minusButton", "1/6"}, {"minusButton", "1/6"},
        {"maxButton", "6/6"},  {"minusButton", "5/6"},
    };
    for (const auto& [button, count] : sales) {
        driver_.tap(std::string("InventorySellView/") + button);
        EXPECT_EQ(label("InventorySellView/labelCount"), count) << "after " << button;
    }
}

TEST_F(OlderItemWindowJourney, ATapOnWhatACraftMakesDescribesItInsteadOfTheCraft) {
    enterCity();
    openOlder(held(kFragment));
    // The first name is kept so that the check at the end can tell a window that describes the
    // product from one that still describes the parts.
    const std::string parts = label("InventoryInfoView/labelName");
    driver_.tap("InventoryInfoView/buttonUse");
    engine::Node& made = driver_.wait("InventoryCraftView/layerItemTo");
    // Taps a point on the screen and not the node itself, so the touch goes to whatever takes it
    // there, as a finger's would.
    driver_.tap(made.worldBoundingBox().center());
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("InventoryCraftView"));
    ASSERT_TRUE(driver_.shows("InventoryInfoView"));
    EXPECT_EQ(label("InventoryInfoView/labelName"), "Sealed Chest");
    EXPECT_NE(label("InventoryInfoView/labelName"), parts);
    EXPECT_TRUE(server().received<proto::ItemsUse_in>().empty());
}

// Two parts where three are needed make 0 crafts possible, so the count reads 0/0 and the button
// is off. The older view would otherwise let an empty craft be sent.
TEST_F(OlderItemWindowJourney, TooFewPartsDisableCrafting) {
    server().with(
        [](sandbox::Realm& realm) { sandbox::findById(*realm.user().mutable_items(), kFragment)->set_count(2); });
    enterCity();
    // Loads the craft window directly, without passing through the item window's use button.
    InventoryCraftView::Load()->setModel(held(kFragment));
    driver_.advance(0.5f);
    EXPECT_EQ(label("InventoryCraftView/labelItemCount"), "2/3");
    EXPECT_EQ(label("InventoryCraftView/labelCount"), "0/0");
    EXPECT_FALSE(driver_.wait<engine::Button>("InventoryCraftView/buttonCraft").isEnabled());
}

// The second buff is not confirmed here. The test stays in the question, opens the running
// effect's popup from its cell and lets the effect run out beneath it.
TEST_F(OlderItemWindowJourney, ABuffConflictShowsACellPerBuffWhosePopupEndsWithIt) {
    enterCity();
    openOlder(held(kFury));
    driver_.tap("InventoryInfoView/buttonUse");
    settle();
    ASSERT_EQ(Client::sharedInstance()->getBufs()->getActiveBufs().size(), 1u);
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("InventoryInfoView")) << "the last piece went, and with it the window";

    openOlder(held(kVigour));
    driver_.tap("InventoryInfoView/buttonUse");
    driver_.wait("AlertBox");
    EXPECT_EQ(label("AlertBox/headerLabel"), "Replace the effect");
    driver_.tap("AlertBox/BufCell");
    driver_.wait("BufInfoView");
    shot("buff-popup");
    EXPECT_EQ(label("BufInfoView/labelName"), "Battle Fury");
    // Jumps past the end of the effect in one go. The wait below is still needed, since the client
    // drops the effect by its own view of the server's clock.
    driver_.leap(601);
    // The game's clock of the server stands behind by as long as the server's last answer took to come.
    driver_.waitUntil([] { return Client::sharedInstance()->getBufs()->getActiveBufs().empty(); }, "the effect's end");
    // The popup describes an effect that no longer exists, so it has to close without a tap.
    EXPECT_FALSE(driver_.shows("BufInfoView"));
}

// The older window goes before its question appears, so the Yes is given when the view that asked
// has gone and the item's id must still reach the request.
TEST_F(OlderItemWindowJourney, TheRandomTeleportIsSentAfterTheWindowThatAskedHasClosed) {
    enterCity();
    openOlder(held(kPortal));
    driver_.tap("InventoryInfoView/buttonUse");
    driver_.wait("AlertBox");
    EXPECT_FALSE(driver_.shows("InventoryInfoView"));
    driver_.tap("AlertBox/Yes");
    settle();
    const auto teleports = server().received<proto::RandomTeleport_in>();
    ASSERT_EQ(teleports.size(), 1u);
    EXPECT_EQ(teleports[0].itemid(), kPortal);
}

TEST_F(OlderItemWindowJourney, ATeleportItemAsksForCoordinatesAndClosesOnceTheyAreTaken) {
    enterCity();
    openOlder(held(kWaystone));
    driver_.tap("InventoryInfoView/buttonUse");
    auto& input = driver_.wait<CoordInputView>("CoordInputView");
    EXPECT_TRUE(input.getShowTeleport());
    EXPECT_TRUE(driver_.shows("InventoryInfoView")) << "the item stays open behind the coordinates";

    driver_.tap(*input.getXinput());
    driver_.type("123");
    driver_.tap(*input.getYinput());
    driver_.type("45");
    driver_.tap("goButton");
    // Taking the coordinates closes the item window at once, before the map is ready, whereas
    // closing them without a choice keeps it open, as the next test shows.
    EXPECT_FALSE(driver_.shows("InventoryInfoView"));
    driver_.waitUntil([] {
        const MapView* map = MapView::current();
        return map && map->isRunning() && map->getObjectLayer() != nullptr;
    });
    settle();
    const auto jars = server().received<proto::GetJarData_in>();
    ASSERT_FALSE(jars.empty());
    // Looks at the last jar asked for: cell 123, 45 lies in jar 12, 4. The whole part of a tenth
    // gives 4 for 45, with no rounding up.
    EXPECT_EQ(jars.back().x(), 12);
    EXPECT_EQ(jars.back().y(), 4);
}

TEST_F(OlderItemWindowJourney, ClosingTheCoordinatesKeepsTheItemOpen) {
    enterCity();
    openOlder(held(kWaystone));
    driver_.tap("InventoryInfoView/buttonUse");
    driver_.wait<CoordInputView>("CoordInputView");
    // The coordinates' frame hangs below the item view in the node tree, so this path closes the
    // coordinates and leaves the item window standing.
    driver_.tap("InventoryInfoView/AdvancedWindow/closeButton");
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("CoordInputView"));
    EXPECT_TRUE(driver_.shows("InventoryInfoView"));
}

// Mixes both kinds of window before the connection is lost: the bag and its item window from the
// WindowModel stack, and the older views on top. After the return none may be left to hold
// touches.
TEST_F(OlderItemWindowJourney, ADropWithTheItemWindowsOpenEndsInACityThatAnswers) {
    enterCity();
    openBag();
    openItem("25");
    openOlder(held(kFragment));
    driver_.tap("InventoryInfoView/buttonUse");
    driver_.wait("InventoryCraftView");
    dropAndAwaitCity();
    EXPECT_FALSE(windows().getTopState());
    EXPECT_TRUE(cityTakesTouches()) << driver_.dump();
}

/// The Waystone from the bag, typed coordinates and Done, as the players met it on their phones.
class WaystoneJourney : public InventoryJourney {
protected:
    /// Free land of the home jar, away from its edges.
    static constexpr std::pair<int, int> kFreeLand{14, 13};
    /// Open grass, where no city can stand, and the free land nearest to it.
    static constexpr std::pair<int, int> kGrass{20, 21};
    // One cell from the grass along y, which makes this the place the refusal has to name.
    static constexpr std::pair<int, int> kNearestToGrass{20, 22};
    /// The free land nearest to the player's city at the start.
    static constexpr std::pair<int, int> kNearestToHome{15, 14};

    // Counts through find() because spending the last Waystone removes its entry; the result is
    // then 0 and not an exception.
    static int waystones() {
        const auto& items = Client::sharedInstance()->getInventory()->getItems();
        const auto found = items.find(kWaystone);
        return found == items.end() ? 0 : found->second->getCount();
    }
    // Returns a copy, so a place taken before a teleport can be compared with the place
    // afterwards.
    static std::pair<int, int> home() {
        const City& city = *Client::sharedInstance()->getCurCity();
        return {city.getX(), city.getY()};
    }

    /// Bag, Waystone, Teleport, the two coordinates and Done, to the map drawn at that cell.
    void teleportTo(std::pair<int, int> cell) {
        // Works from the city as well as from the map. It ends when an alert is up, be it the
        // question or a refusal, and leaves the answer to the caller.
        openBag();
        openItem(kWaystone);
        useItem();
        driver_.wait("TeleportCoordinatesWindow");
        driver_.tap("xEditBox");
        driver_.type(std::to_string(cell.first));
        driver_.tap("yEditBox");
        driver_.type(std::to_string(cell.second));
        // Taken before the tap, because Done replaces the current map. From the city there may be
        // no map yet, and then any new one counts as different.
        const MapView* before = MapView::current();
        driver_.tap("TeleportCoordinatesWindow/button");
        // From the map, the map that the bag was opened on stays up until the new one is drawn.
        driver_.waitUntil([before] {
            const MapView* map = MapView::current();
            return map && map != before && map->isRunning() && !map->getObjectList().empty();
        });
        mapWays::awaitMap(game_);
        driver_.wait("AlertBox");
    }

    /// What the alert over the map draws: its board and what stands out of it, not the shade over the screen.
    DrawnPixels alertBoard() {
        const engine::Node& alert = driver_.wait("AlertBox");
        // The board is gathered from two levels: all direct children of the alert except
        // textureWindow, and from textureWindow just the frame and its texture. Taking
        // textureWindow whole would add the screen-wide shade, and every piece of land would seem
        // covered.
        std::vector<const engine::Node*> parts;
        for (const engine::Node* part : alert.children()) {
            if (part->name() != "textureWindow") {
                parts.push_back(part);
            }
        }
        for (const engine::Node* part : driver_.wait("AlertBox/textureWindow").children()) {
            if (part->name() == "frameSprite" || part->name() == "textureSprite") {
                parts.push_back(part);
            }
        }
        return DrawnPixels(parts);
    }

    /// The coordinates under the compass name the cell.
    void expectCoordinatesOf(std::pair<int, int> cell) {
        EXPECT_EQ(label("labelJarCoordinates"),
                  "x: " + std::to_string(cell.first) + "\ny: " + std::to_string(cell.second));
    }

    /// The alert on screen says it, in letters drawn on the screen.
    void expectTold(const std::string& words) {
        ASSERT_TRUE(driver_.shows("AlertBox/" + words)) << driver_.dump();
        // A node can be in the tree and still draw nothing, so the pixels of its text are looked
        // at as well as its presence.
        EXPECT_FALSE(DrawnPixels(*driver_.find("AlertBox/" + words), std::nullopt, DrawnPixels::Of::Texts).empty());
    }
};

// The size is a named array because C++ does not accept a string literal as a template argument,
// and ScreenOf takes the size that way.
constexpr char k2220x1080[] = "2220x1080";
constexpr char k1640x720[] = "1640x720";

// ScreenOf stands first among the bases because bases are built in the order listed: the screen
// size is set up before the journey's own constructors run.
class CornerWaystoneJourney : ScreenOf<k2220x1080>, public WaystoneJourney {};

TEST_F(CornerWaystoneJourney, DoneOnFreeLandAsksToSpendTheWaystoneAndMovesTheCityThere) {
    enterCity();
    // The stock is read before the trip, so the check holds for any starting number and proves
    // that exactly one piece was spent.
    const int held = waystones();
    teleportTo(kFreeLand);
    // The chosen land's own menu stands behind the question, so that the player sees where the city goes.
    EXPECT_TRUE(driver_.shows("buildingMenu/Free land"));
    expectTold("Use a teleport to move your city?");
    shot("waystone-question");
    driver_.tap("AlertBox/Yes");
    mapWays::awaitMap(game_);
    settle();
    const auto sent = server().received<proto::Teleport_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::pair(sent[0].x(), sent[0].y()), kFreeLand);
    // The request and the client's city are checked apart: the first shows what was asked for, the
    // second that the answer was taken over.
    EXPECT_EQ(home(), kFreeLand);
    EXPECT_EQ(waystones(), held - 1);
    EXPECT_TRUE(mapWays::nodeAt(kFreeLand.first, kFreeLand.second));
}

TEST_F(CornerWaystoneJourney, DoneOnTheMapWhereNoCityCanStandSaysSoAndKeepsTheWaystone) {
    enterCity();
    mapWays::openMap(game_);
    const int held = waystones();
    const std::pair<int, int> city = home();
    // The city's own cell is the plainest place that is not free. The refusal must name that cell
    // and the nearest free one, 15, 14.
    teleportTo(city);
    expectTold("No city can stand at x: " + std::to_string(city.first) + " y: " + std::to_string(city.second) +
               ". A city stands only on free land: a stone foundation with a green flag. The nearest is at x: " +
               std::to_string(kNearestToHome.first) + " y: " + std::to_string(kNearestToHome.second) +
               ". Tap it to move your city there.");
    shot("waystone-no-free-land");
    driver_.tap("AlertBox/OK");
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(server().received<proto::Teleport_in>().empty());
    EXPECT_EQ(waystones(), held);
    EXPECT_EQ(home(), city);
}

TEST_F(CornerWaystoneJourney, TheQuestionAndTheRefusalLeaveTheCellTheyAskAboutInSight) {
    enterCity();
    teleportTo(kFreeLand);
    shot("waystone-question-beside");
    {
        SCOPED_TRACE("the question");
        // The board is read once and compared with both the land and its menu, so both checks
        // speak of the same alert.
        const DrawnPixels board = alertBoard();
        MapLocationView* land = mapWays::nodeAt(kFreeLand.first, kFreeLand.second);
        ASSERT_NE(land, nullptr);
        EXPECT_FALSE(board.meets(DrawnPixels(*land))) << "the free land under the question";
        EXPECT_FALSE(board.meets(DrawnPixels(*MapView::current()->getBuildingMenu()))) << "its menu under the question";
    }
    driver_.tap("AlertBox/closeButton");
    driver_.back();
    const std::pair<int, int> city = home();
    teleportTo(city);
    shot("waystone-refusal-beside");
    // The trace above ended with its block, so failures from here on are reported as the
    // refusal's.
    SCOPED_TRACE("the refusal");
    MapLocationView* own = mapWays::nodeAt(city.first, city.second);
    ASSERT_NE(own, nullptr);
    // The comparison takes what the city's node shows, as mapWays::shownBy() gathers it, rather
    // than the node itself as with the free land.
    EXPECT_FALSE(alertBoard().meets(DrawnPixels(mapWays::shownBy(*own)))) << "the city under the refusal";
}

constexpr char k1176x664[] = "1176x664";

class SmallWaystoneJourney : ScreenOf<k1176x664>, public WaystoneJourney {};

TEST_F(SmallWaystoneJourney, DoneOnGrassSaysWhatFreeLandLooksLikeAndBringsTheNearestIntoSight) {
    enterCity();
    // The typed cell is 20, 21, but the land to look at is the neighbour at 20, 22, so the checks
    // below follow the nearest land and not the cell that was asked for.
    teleportTo(kGrass);
    expectTold(
        "No city can stand at x: 20 y: 21. A city stands only on free land: a stone foundation with a green "
        "flag. The nearest is at x: " +
        std::to_string(kNearestToGrass.first) + " y: " + std::to_string(kNearestToGrass.second) +
        ". Tap it to move your city there.");
    shot("waystone-grass");
    MapLocationView* land = mapWays::nodeAt(kNearestToGrass.first, kNearestToGrass.second);
    ASSERT_NE(land, nullptr);
    const DrawnPixels foundation(*land);
    EXPECT_FALSE(foundation.empty()) << "the foundation off the screen";
    // A small screen leaves less than a foundation's height below the board: the tip of its flag may touch it.
    EXPECT_LT(DrawnPixels(*land, alertBoard().box()).count() * 10, foundation.count())
        << "the foundation under the refusal";
    driver_.tap("AlertBox/OK");
    // Where it stands, the foundation answers the player's tap with its menu.
    driver_.tap(mapWays::pictureMiddle(*land));
    EXPECT_TRUE(driver_.shows("buildingMenu/Free land")) << driver_.dump();
    EXPECT_TRUE(server().received<proto::Teleport_in>().empty());
}

// The armies are named before the ground is judged: even on grass, where no city could stand, the
// message is about the armies and not about the nearest free land.
TEST_F(SmallWaystoneJourney, DoneWithAnArmyAwaySaysThatTheArmiesMustBeHomeOnAnyCellAndKeepsTheWaystone) {
    sendAnArmyAway();
    enterCity();
    const int held = waystones();
    const std::pair<int, int> city = home();
    // The open grass that the player tried first, and free land.
    for (const std::pair<int, int>& cell : {kGrass, kFreeLand}) {
        SCOPED_TRACE(testing::Message() << "x " << cell.first << " y " << cell.second);
        teleportTo(cell);
        expectTold(kArmiesAway);
        shot("waystone-armies-away");
        // The cell may have no node of its own on the map, and then there is nothing that the
        // alert could cover.
        if (MapLocationView* land = mapWays::nodeAt(cell.first, cell.second)) {
            EXPECT_FALSE(alertBoard().meets(DrawnPixels(*land))) << "the land under the refusal";
        }
        expectCoordinatesOf(cell);
        driver_.tap("AlertBox/OK");
        settle();
        EXPECT_FALSE(driver_.shows("AlertBox")) << driver_.dump();
        // The same coordinates are expected before and after OK: closing the refusal must not send
        // the map elsewhere.
        expectCoordinatesOf(cell);
        driver_.back();
        settle();
    }
    // Stands after the loop, so it covers both trips: neither sent a request, spent a piece or
    // moved the city.
    EXPECT_TRUE(server().received<proto::Teleport_in>().empty());
    EXPECT_EQ(waystones(), held);
    EXPECT_EQ(home(), city);
}

/// The bag on a wide phone while a raid is on its way.
class WideInventoryUnderAttackJourney : ScreenOf<k1640x720>, public InventoryJourney {};

TEST_F(WideInventoryUnderAttackJourney, ThePortalsRefusalForARaidGoesWhenTheRaidLandsAndLeavesItsNewsInSight) {
    // The news of the fight, taken from the toasts. It tells the test that the raid has landed and
    // must still be readable once the refusal has gone.
    constexpr const char* kHeldOff = "Your garrison held off Mirela.";
    enterCity();
    awaitRaidWarning();
    teleportWithThePortal();
    driver_.wait("AlertBox/Yes");
    // She strikes while the player reads the refusal.
    driver_.waitUntil(
        [&] {
            // Each check moves the game by 5 and then reads the toasts. The refusal is left
            // unanswered all the while, so that its end is due to the raid and not to a tap.
            step(5);
            return testing::Value(toasts(driver_), testing::Contains(kHeldOff));
        },
        2000);
    settle();
    shot("raid-held-off-after-the-portals-refusal");
    // No army is on its way any more: the question of staying to defend the city is over, and its Yes would only
    // have led to the garrison after the fight.
    EXPECT_FALSE(driver_.shows("AlertBox")) << driver_.dump();
    EXPECT_FALSE(driver_.shows("ArmyDefenceView"));
    EXPECT_TRUE(cityTakesTouches()) << driver_.dump();
    EXPECT_THAT(toasts(driver_), testing::Contains(kHeldOff));
    // Still the single request from before the raid: the end of the fight does not send the
    // teleport again by itself.
    EXPECT_EQ(server().received<proto::RandomTeleport_in>().size(), 1u);
    EXPECT_EQ(Client::sharedInstance()->getInventory()->getItems().count(kPortal), 1u) << "the portal kept";
}

/// Mirela is on her way at the start, and the player is on the map, as in the player's first try.
class WideWaystoneJourney : ScreenOf<k1640x720>, public WaystoneJourney {
protected:
    // The server's clock moves on by 1691 seconds in all before the client enters, so the raid is
    // already under way in the first data that the player gets.
    WideWaystoneJourney() {
        server().advance(std::chrono::seconds(1));
        server().advance(std::chrono::seconds(1690));
        // Makes sure of the premise. If the raid's timing changed, the failure would show here and
        // not as a puzzling missing alert later. EXPECT is used because the ASSERT macros cannot
        // return from a constructor.
        server().with([](sandbox::Realm& realm) { EXPECT_TRUE(sandbox::isUnderAttack(realm)); });
    }
};

// As with armies away, the raid comes before the ground: grass gets the same words as free land.
// Each trip ends with a refusal that is closed, and the final one is answered with Yes.
TEST_F(WideWaystoneJourney, DoneWithARaidOnItsWaySaysWhyTheCityStaysOnAnyCellAndKeepsTheWaystone) {
    enterCity();
    mapWays::openMap(game_);
    const int held = waystones();
    const std::pair<int, int> city = home();
    // Free land, and the open grass that the player tried first.
    for (const std::pair<int, int>& cell : {kFreeLand, kGrass, kNearestToGrass}) {
        SCOPED_TRACE(testing::Message() << "x " << cell.first << " y " << cell.second);
        teleportTo(cell);
        expectTold(
            "An enemy army is on its way to your city, and the city cannot move before the fight. Stay and defend "
            "it?");
        shot("waystone-raid");
        if (MapLocationView* land = mapWays::nodeAt(cell.first, cell.second)) {
            EXPECT_FALSE(alertBoard().meets(DrawnPixels(*land))) << "the land under the refusal";
        }
        // Checked while the alert is up and again after it closes, so neither the refusal nor its
        // No may move the map from the typed cell.
        expectCoordinatesOf(cell);
        // The close button is the refusal's No: it leaves the map on the typed cell.
        driver_.tap("AlertBox/closeButton");
        settle();
        driver_.advance(0.5f);
        EXPECT_FALSE(driver_.shows("AlertBox"));
        expectCoordinatesOf(cell);
        EXPECT_FALSE(driver_.shows("ArmyDefenceView")) << "only the Yes leads to the garrison";
        driver_.back();
        settle();
    }
    EXPECT_TRUE(server().received<proto::Teleport_in>().empty());
    EXPECT_EQ(waystones(), held);
    EXPECT_EQ(home(), city);
    // Yes leads to the garrison, where the coming fight is met.
    teleportTo(kGrass);
    driver_.tap("AlertBox/Yes");
    driver_.wait("ArmyDefenceView");
}

TEST_F(WideWaystoneJourney, TheRaidsRefusalOverTheMapGoesWhenTheRaidLands) {
    constexpr char kRefusal[] =
        "AlertBox/An enemy army is on its way to your city, and the city cannot move before the fight. Stay and defend "
        "it?";
    enterCity();
    mapWays::openMap(game_);
    teleportTo(kFreeLand);
    ASSERT_TRUE(driver_.shows(kRefusal));
    // The end of the raid is read from the server's realm, not from the screen, so the wait does
    // not depend on the alert that is being tested.
    driver_.waitUntil(
        [&] {
            step(5);
            // Starts as true and is overwritten at every check by the realm's answer, which the
            // callback can hand out only through a captured variable.
            bool coming = true;
            server().with([&](sandbox::Realm& realm) { coming = sandbox::isUnderAttack(realm); });
            return !coming;
        },
        2000);
    settle();
    driver_.advance(1);
    shot("waystone-raid-landed");
    EXPECT_FALSE(driver_.shows(kRefusal)) << driver_.dump();
    EXPECT_FALSE(driver_.shows("ArmyDefenceView"));
    EXPECT_TRUE(server().received<proto::Teleport_in>().empty());
}

/// The bag on a small phone, an army back from a camp with its loot and waiting in the army centre for its release.
class SmallInventoryArmyHomeJourney : ScreenOf<k1176x664>, public InventoryJourney {
protected:
    // The army is marked as back and carries its loot, yet it is still listed among the city's
    // attack armies. That entry is what makes the portal refuse until the release removes it.
    SmallInventoryArmyHomeJourney() {
        server().with([](sandbox::Realm& realm) {
            auto army = message<pb::army::Army>(R"(
                id: 1 back: true columns { id: 1 unit { unitTypeId: 4993 count: 5 level: 1 columnId: 1 } }
                targetData { wx: 14 wy: 16 targetType: TT_EXT towerTypeId: 915001 }
                loot { type: OT_RESOURCE spec: 2 stealValue: 75 })");
            // The city's id and the start time come from the realm and the test's clock, so they
            // are set in code and not in the text above. The army set out 240000 ms, four minutes,
            // before the game starts.
            army.set_cityid(realm.city().id());
            army.set_starttime(kStartTimeMs - 240'000);
            *realm.city().add_attackarmies() = army;
        });
    }

    // Stops at the dialog without answering it, unlike teleportWithThePortal(), because this
    // journey wants to read both the refusal and the question.
    void useThePortal() {
        openBag();
        openItem(kPortal);
        useItem();
        driver_.wait("DialogWindow");
    }
};

TEST_F(SmallInventoryArmyHomeJourney, ThePortalsRefusalNamesTheReleaseOfAnArmyAtHomeAndAsksOnceItIsReleased) {
    enterCity();
    useThePortal();
    EXPECT_EQ(label("DialogWindow/titleLabel"), "Cannot teleport");
    EXPECT_TRUE(driver_.shows(std::string("DialogWindow/") + kArmiesAway)) << driver_.dump();
    shot("inventory-teleport-army-at-home");
    driver_.tap("DialogWindow/buttonLayer/LabelButton");
    // The windows are closed from the top down, first the item and then the bag, to free the
    // city's army button below.
    driver_.tap("InventoryInfoWindow/closeButton");
    driver_.tap("InventoryWindow/closeButton");
    settle();

    // The army centre calls the army "At home", and its Release is what the refusal names.
    driver_.tap("armyButton");
    driver_.wait("ArmyInfoWindow");
    settle();
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/At home"));
    driver_.tap("ArmyInfoWindow/Release");
    settle();
    ASSERT_EQ(server().received<proto::ArmyRelease_in>().size(), 1u);
    // The release must have reached the client's own list, because the portal's dialog is chosen
    // from what the client knows. Asking earlier could still bring the refusal.
    driver_.waitUntil([] { return Client::sharedInstance()->getCurCity()->getArmyAttack().empty(); });
    driver_.tap("ArmyInfoWindow/closeButton");
    settle();

    // The same steps as before now lead to the question, so the release is the one thing that
    // changed the outcome.
    useThePortal();
    EXPECT_EQ(label("DialogWindow/titleLabel"), "Teleport");
    EXPECT_TRUE(driver_.shows("DialogWindow/Use a teleport to move your city?")) << driver_.dump();
    EXPECT_TRUE(server().received<proto::RandomTeleport_in>().empty()) << "nothing is sent before the answer";
}

/// The bag on a wide phone.
/// The bag on a wide phone, where no free place is found for the city.
class WideInventoryJourney : ScreenOf<k1640x720>, public InventoryJourney {
protected:
    /// Uses the portal into the refusal, tries again once, into the same refusal, and then answers No.
    void tryAgainAndGiveUp(const std::string& shotName) {
        // Two refusals are prepared, one for each attempt: the first use of the portal and the
        // repeat after Yes. With one alone, the second attempt would not be refused in this way.
        for (int refusal = 0; refusal < 2; ++refusal) {
            server().refuse(proto::RandomTeleport, cm::WRONG_TARGET_LOCATION);
        }
        const City& city = *Client::sharedInstance()->getCurCity();
        const std::pair<int, int> home{city.getX(), city.getY()};
        teleportWithThePortal();
        const std::string question = "AlertBox/No free place was found for your city. Try again?";
        // The value is also the number of requests expected so far: 1 after the portal is used, 2
        // after Yes. Both rounds look for the same question, the same city place and the kept
        // portal.
        for (const size_t asked : {1u, 2u}) {
            SCOPED_TRACE(asked);
            ASSERT_EQ(server().received<proto::RandomTeleport_in>().size(), asked);
            EXPECT_EQ(server().received<proto::RandomTeleport_in>().back().itemid(), kPortal);
            EXPECT_TRUE(driver_.shows(question)) << driver_.dump();
            EXPECT_EQ(std::pair(city.getX(), city.getY()), home);
            EXPECT_TRUE(Client::sharedInstance()->getInventory()->getItems().contains(kPortal)) << "the portal is kept";
            // Yes is tapped in the first round alone. In the second the question is left standing
            // for the close button after the loop.
            if (asked == 1) {
                shot(shotName);
                driver_.tap("AlertBox/Yes");
                settle();
            }
        }
        // The close button stands for No here: the question goes, and the number of requests stays
        // at 2.
        driver_.tap("AlertBox/closeButton");
        settle();
        EXPECT_FALSE(driver_.shows("AlertBox"));
        EXPECT_EQ(server().received<proto::RandomTeleport_in>().size(), 2u) << "No sends nothing";
        EXPECT_EQ(std::pair(city.getX(), city.getY()), home);
    }
};

TEST_F(WideInventoryJourney, APortalThatFindsNoFreePlaceTriesAgainOnYesAndKeepsThePortal) {
    enterCity();
    tryAgainAndGiveUp("inventory-teleport-no-free-place");
}

TEST_F(WideInventoryJourney, APortalUsedOnTheMapThatFindsNoFreePlaceTriesAgainThereOnYes) {
    enterCity();
    // The address is kept to show that two refused attempts and the No leave the player on the
    // very same map.
    MapView& map = mapWays::openMap(game_);
    tryAgainAndGiveUp("inventory-teleport-no-free-place-map");
    EXPECT_EQ(MapView::current(), &map) << "the map stays as it is";
}

}  // namespace
