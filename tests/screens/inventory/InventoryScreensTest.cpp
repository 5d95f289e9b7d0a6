/*
 * Takes the inventory's windows through selling, crafting, removal of items and the display of
 * buffs, with a sandbox server behind the client. Most tests enter the city and push a window
 * state on the shared WindowModel, then tap and check the top state or the requests sent. Others
 * put a view straight into the running scene, where its own methods can be called without a window
 * state. Changes to the realm that the client should start with are made before enterCity(), and
 * later ones are pushed as updates.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/stat/Bufs.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "screens/inventory/BufInfoView.h"
#include "screens/inventory/DropBoxOpenView.h"
#include "screens/inventory/InventoryEditWindow.h"
#include "screens/inventory/InventoryItemCell.h"
#include "screens/inventory/InventoryView.h"
#include "support/JourneyTest.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/AdvancedWindowTab.h"
#include "ui/window/root/ViewModel.h"

namespace {

constexpr int kHourglass = 5;
constexpr int kFragment = 9;
// A type number, unlike the two constants above, which are ids of items the player holds. The
// craft test depends on the two kinds of number being kept apart.
constexpr int64_t kChestType = 900;
constexpr int64_t kFuryBuff = 301;

class InventoryScreens : public JourneyTest {
protected:
    // Marks the news as shown at the start time. This happens before a test enters the city.
    InventoryScreens() { Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs); }

    static WindowModel& windows() { return *Game::getModel()->getWindowModel(); }
    static Inventory& inventory() { return *Client::sharedInstance()->getInventory(); }
    static WindowState::Type top() { return windows().getTopState()->getType(); }

    /// The server takes the item away, as a sale elsewhere would.
    void takeAway(int itemId) {
        // Pushes a REMOVE update with a copy of the item's record. The item has to be in the
        // realm, since the result of the lookup is used directly.
        server().with([&](sandbox::Realm& realm) {
            proto::Update update;
            go::UpdateItem& record = *update.add_items();
            record.set_type(cm::REMOVE);
            *record.mutable_item() = *sandbox::findById(*realm.user().mutable_items(), itemId);
            realm.pushUpdate(update);
        });
        // The client has handled the update by the time takeAway() returns, so callers can check
        // the windows at once.
        settle();
    }
};

TEST_F(InventoryScreens, TheCraftOutputIsAlwaysOfTheOutputTypeEvenWhenAHeldItemHasItsNumber) {
    server().with([](sandbox::Realm& realm) {
        go::Item& unrelated = *realm.user().add_items();
        // The held item's id equals the number of the chest type, 900, while its own type is 401.
        // An output looked up by id would find this item, with its count of 4.
        unrelated.set_id(static_cast<int>(kChestType));
        unrelated.set_itemtypeid(401);
        unrelated.set_count(4);
    });
    enterCity();
    windows().pushState(std::make_shared<InventoryEditWindowState>(kFragment, InventoryEditType::CRAFT));
    driver_.wait("InventoryEditWindow");
    const InventoryModel* output =
        Game::getViewModel()->getInventoryEditWindowManager()->getToItemCellManager()->getItem();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->getTypeId(), kChestType);
    // The output is not a held item, so it carries the id -1 and takes its count from the chosen
    // amount.
    EXPECT_EQ(output->getId(), -1);
    EXPECT_EQ(output->getCount(), 3) << "what the chosen amount, at first the most, makes";
}

TEST_F(InventoryScreens, TheEditWindowOfAnItemThatIsGoneSendsNothing) {
    enterCity();
    // The info window lies below and the edit window on top, as when a player presses the sell
    // button.
    windows().pushState(std::make_shared<WindowState>(WindowState::INVENTORY_INFO, kHourglass));
    windows().pushState(std::make_shared<InventoryEditWindowState>(kHourglass, InventoryEditType::SELL));
    driver_.wait("InventoryEditWindow");
    takeAway(kHourglass);
    EXPECT_EQ(top(), WindowState::INVENTORY_EDIT) << "only the window on top closes by a removal";
    // The slider and the button are still there without their item, so both have to cope with its
    // absence. The tap must not send a sale for an id that no longer exists.
    driver_.tap("sliderBar/decrementButton");
    driver_.tap("InventoryEditWindow/button");
    settle();
    EXPECT_TRUE(server().received<proto::ItemsSale_in>().empty());
}

TEST_F(InventoryScreens, ASaleIntoAFullStoreAsksFirstAndTellsWhatWasLost) {
    server().with([](sandbox::Realm& realm) {
        for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
            // Leaves no room for any of the three resources, so whichever one the sale pays in is
            // lost in full.
            leaveRoom(realm, resource, 0);
        }
    });
    enterCity();
    const InventoryModel& hourglass = *inventory().getItems().at(kHourglass);
    // The text is made now, while the item is still held: hourglass refers into the inventory, and
    // the sale takes the item away.
    const std::string total = GraphicUtils::makeMoneyFormatString(hourglass.getSellPrice() * hourglass.getCount());
    windows().pushState(std::make_shared<WindowState>(WindowState::INVENTORY_INFO, kHourglass));
    windows().pushState(std::make_shared<InventoryEditWindowState>(kHourglass, InventoryEditType::SELL));
    driver_.wait("InventoryEditWindow");
    driver_.tap("InventoryEditWindow/button");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 0 of " + total)) << driver_.dump();
    shot("inventory-sale-asks");
    // Closing the alert counts as a refusal. The edit window stays open, so the sale can be tried
    // again.
    driver_.tap("AlertBox/closeButton");
    settle();
    EXPECT_TRUE(server().received<proto::ItemsSale_in>().empty()) << "nothing is sold before the answer";
    EXPECT_EQ(top(), WindowState::INVENTORY_EDIT);

    driver_.tap("InventoryEditWindow/button");
    settle();
    // The second press asks again, and just this answer lets the sale go out, which is why exactly
    // one request is expected.
    driver_.tap("AlertBox/Collect");
    settle();
    ASSERT_EQ(server().received<proto::ItemsSale_in>().size(), 1u);
    shot("inventory-sale-into-full-stores");
    // With room for 0, the loss equals the whole price, so the message names the same total as the
    // question did.
    EXPECT_THAT(toasts(driver_), testing::Contains("No room in storage, lost: " + total));
}

TEST_F(InventoryScreens, AnItemInfoWindowClosesForAnyRemovalAndForAnItemThatIsNotHeld) {
    enterCity();
    windows().pushState(WindowState::INVENTORY);
    // No item has the id 999. The window has to close by itself, which brings the inventory below
    // it back to the top.
    windows().pushState(std::make_shared<WindowState>(WindowState::INVENTORY_INFO, 999));
    driver_.advance(0.5f);
    EXPECT_EQ(top(), WindowState::INVENTORY);

    windows().pushState(std::make_shared<WindowState>(WindowState::INVENTORY_INFO, kHourglass));
    driver_.wait("InventoryInfoWindow");
    // Another item than the one shown is removed, and the info window closes all the same.
    takeAway(kFragment);
    EXPECT_EQ(top(), WindowState::INVENTORY);
    EXPECT_FALSE(driver_.shows("InventoryInfoWindow"));
}

TEST_F(InventoryScreens, ABuffCellKeepsItsBuffAfterItEnds) {
    enterCity();
    pb::buf::BufUsed used;
    used.set_id(kFuryBuff);
    // Ten minutes ahead, so the buff cannot run out by itself during the test. It ends through
    // removeBuf() alone.
    used.set_expiretime(ProcessCenter::now() + 600'000);
    Bufs& bufs = *Client::sharedInstance()->getBufs();
    bufs.addBuf(used);
    ASSERT_EQ(bufs.getActiveBufs().size(), 1u);

    BufCell* cell = BufCell::Load();
    cell->setModel(bufs.getActiveBufs()[0]);
    engine::Director::instance().runningScene()->addChild(cell);
    // Takes the buff off the active list after the cell has received it. From here the cell has to
    // live on what it kept, both when it updates and when it is tapped.
    bufs.removeBuf(used);
    ASSERT_TRUE(bufs.getActiveBufs().empty());
    driver_.advance(0.1f);
    driver_.tap(*cell->getButtonCell());
    driver_.wait("BufInfoView");
    EXPECT_EQ(driver_.wait<engine::Label>("BufInfoView/labelName").text(), "Battle Fury");
}

TEST_F(InventoryScreens, AnExplanationPopupShowsItsHeaderAndIgnoresBuffs) {
    enterCity();
    // This form of Load() takes a header and a text instead of a buff, so there is no remaining
    // time to show.
    BufInfoView::Load("Archers", "They shoot from afar.", kWindowTouchPriority);
    driver_.advance(0.5f);
    EXPECT_EQ(driver_.wait<engine::Label>("BufInfoView/labelHeader").text(), "Archers");
    EXPECT_FALSE(driver_.shows("BufInfoView/timeLayer"));
    pb::buf::BufUsed used;
    used.set_id(kFuryBuff);
    used.set_expiretime(ProcessCenter::now() + 1000);
    Client::sharedInstance()->getBufs()->addBuf(used);
    // Adding and removing a buff sets off the changes that a buff's own popup would react to. This
    // popup has no buff, so it must stay open.
    Client::sharedInstance()->getBufs()->removeBuf(used);
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("BufInfoView"));
}

TEST_F(InventoryScreens, ADropBoxShowsItsPictureAndReportsPresses) {
    enterCity();
    auto* view = loadLayout<DropBoxOpenView>("DropBoxOpenView");
    engine::Director::instance().runningScene()->addChild(view);
    cm::RobData loot;
    loot.set_type(cm::OT_DROPBOX);
    loot.set_spec(950);
    view->setRobData(loot);
    driver_.advance(0.1f);
    driver_.tap(*view->getButtonOpen());  // no callback: nothing happens

    engine::Node* image = driver_.find("DropBoxOpenView/imageLayer");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->children().size(), 1u);
    // Kept to compare addresses: the picture may be destroyed once it has been replaced.
    const engine::Node* raider = image->children()[0];
    // 12345 is not a known drop box type, and the view keeps its picture instead of showing an
    // empty layer.
    loot.set_spec(12345);
    view->setRobData(loot);
    EXPECT_EQ(image->children()[0], raider) << "an unknown type keeps the picture";
    loot.set_spec(951);
    view->setRobData(loot);
    ASSERT_EQ(image->children().size(), 1u);
    EXPECT_NE(image->children()[0], raider);
    EXPECT_EQ(view->getRobData().spec(), 951);

    engine::Object* sender = nullptr;
    // The lambda writes to the local sender by reference, so the button may be pressed only while
    // this test still runs.
    view->setOpenCallback(engine::Invocation(std::function([&](engine::Object* from, int) { sender = from; })));
    driver_.tap(*view->getButtonOpen());
    // The callback names the view as the sender, not the button that was pressed.
    EXPECT_EQ(sender, view);
}

TEST_F(InventoryScreens, TheOlderListShowsATabNewestFirstAndAppendsWhatArrives) {
    server().with([](sandbox::Realm& realm) {
        for (go::Item& item : *realm.user().mutable_items()) {
            // The lower the id, the newer the item: id 1 was made one second before the start and
            // id 9 nine seconds before.
            item.set_createtime(kStartTimeMs - 1000 * item.id());
        }
    });
    enterCity();
    auto* view = InventoryView::Load();
    engine::Director::instance().runningScene()->addChild(view);
    // Switching the tab comes first, since loadDetails() fills the list for the tab that is
    // current.
    view->switchTab(40321464);
    view->loadDetails();
    ASSERT_EQ(view->getItems().size(), 1u);
    EXPECT_EQ(view->getItems()[0]->getId(), kFragment);

    view->switchTab(0);
    view->loadDetails();
    ASSERT_FALSE(view->getItems().empty());
    EXPECT_EQ(view->getItems().front()->getId(), 1) << "the newest";
    const size_t listed = view->getItems().size();
    go::Item arrived;
    arrived.set_id(77);
    arrived.set_itemtypeid(401);
    arrived.set_count(1);
    arrived.set_createtime(kStartTimeMs);
    // The view gets the new item without another loadDetails(). It goes to the end even though its
    // time is the latest, because the order by time is made on loading.
    inventory().addInventoryItem(arrived);
    ASSERT_EQ(view->getItems().size(), listed + 1);
    EXPECT_EQ(view->getItems().back()->getId(), 77) << "appended, though it is the newest";

    view->switchTab(40321462);
    view->loadDetails();
    EXPECT_FALSE(driver_.shows("InventoryView/labelEmpty"));
}

TEST_F(InventoryScreens, TheOlderListFollowsTheTabsOfItsWindowAndBadgesThem) {
    enterCity();
    auto* view = InventoryView::Load();
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowTouchPriority);
    for (const auto& [tab, icon] : {std::pair{0, "icon_shop_tab_varia.png"}, {40321464, "icon_shop_tab_puzzle.png"}}) {
        // The tab ids are the same numbers that switchTab() takes, and the callback goes to the
        // view, which then changes its own list.
        window->addTab({view, &InventoryView::onTabButtonPress}, tab, "", icon, true);
    }
    // The view needs its window before loadDetails(), which sets the badges on the window's tabs.
    view->setWindow(window);
    window->setPosition({400, 370});
    engine::Director::instance().runningScene()->addChild(window);
    view->loadDetails();
    EXPECT_EQ(window->getCountOrangeForTab(40321464), 1) << "the fragments make a chest";

    driver_.advance(0.1f);
    // The tap has to select the tab and refill the list by itself, as the test does not call
    // loadDetails() again.
    driver_.tap(*window->getTabById(40321464));
    ASSERT_EQ(view->getItems().size(), 1u);
    EXPECT_EQ(view->getItems()[0]->getId(), kFragment);
    driver_.tap("InventoryView/InventoryCell");
    driver_.wait("InventoryInfoView");
}

}  // namespace
