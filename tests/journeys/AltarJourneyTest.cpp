/*
 * Plays the altar's crafting from the player's side: opening the window from the building,
 * choosing a recipe and its count, crafting, collecting, and the info and question windows around
 * it. The fixture places one altar of level 1 in the realm before the city is entered. A test then
 * goes through openAltar() and showTab(), and fetches a recipe's cell with cell() anew for each
 * step. Proof comes from two sides: the state of the cells, and the CraftRun_in and
 * CraftCollect_in messages that the sandbox server has received.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/platform/Settings.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/altar/CityStateAltar.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/inventory/InventoryInfoView.h"
#include "support/BuildingTaps.h"
#include "support/JourneyTest.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/progress/ProgressBarView.h"
#include "ui/widget/window/TextureTabWindow.h"

namespace {

constexpr int kAltar = 100;
constexpr int64_t kAltarType = 12584;
// A single piece is ready within the 61 s that the tests wait for it, and three pieces within 181
// s.
constexpr int64_t kGoldRecipe = 1001;
constexpr int64_t kDiamondRecipe = 1003;
constexpr int64_t kHourglassRecipe = 1004;
constexpr int64_t kHourglassItem = 401;
// These are the ids that the tabs carry, not their positions in the row, so showTab() has to
// search for them.
constexpr int kCreaturesTab = 1;
constexpr int kBuildingsTab = 2;
constexpr int kGoldTab = 4;
constexpr int kWoodTab = 5;
constexpr int kGiftsTab = 6;

class AltarJourney : public JourneyTest {
protected:
    AltarJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            go::Building& altar = *realm.city().add_building();
            altar.set_id(kAltar);
            altar.set_cityid(0);
            altar.set_buildingtypeid(kAltarType);
            altar.set_level(1);
            altar.set_x(140);
            altar.set_y(28);
        });
    }

    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    // Works only while the altar's state has its window, so openAltar() or another opener has to
    // come first.
    static AltarView& window() { return *scene().getStateAltar()->getAltarView(); }

    void openAltar() {
        CityBuildingView& view = *city().getBuildingByID(kAltar)->getBuildingView();
        // The camera jumps to the altar before the tap, since a tap can only reach a roof that is
        // on the screen. The 0.4 s after the tap give the context menu time to appear.
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(building_taps::roofOf(view));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Altar");
    }

    void showTab(int tab) {
        TextureTabWindow& tabs = *window().getTabWindow();
        // The row of tabs ends at the first index that gives null, so their number need not be
        // known here.
        for (uint16_t index = 0; tabs.getTab(index); ++index) {
            if (TextureTabWindow::getTabId(tabs.getTab(index)) == tab) {
                driver_.tap(*tabs.getTab(index));
            }
        }
        driver_.advance(0.2f);
        // Also catches an id that no tab carries: the loop then taps nothing and the current tab
        // stays what it was.
        ASSERT_EQ(window().getCurrentTab(), tab);
    }

    /// The cell of a recipe of the tab shown; the tab's first recipe without an id.
    AltarViewTableCell& cell(int64_t recipeId = 0) {
        if (recipeId == 0) {
            // With the default id the recipe comes from the shown tab's own list, and at() throws
            // if that list is empty.
            recipeId = window().getReceipts().at(0).id();
        }
        // The table gives its cells to other recipes when it is refilled, so a cell is found by
        // the recipe it holds now. Callers should not keep the reference across a press or a
        // change of tab.
        for (engine::Node* node : window().getTableView()->container()->children()) {
            if (auto* each = dynamic_cast<AltarViewTableCell*>(node); each && each->getReceipt().id() == recipeId) {
                return *each;
            }
        }
        // A fatal assertion cannot be used in a function that returns a value, so a missing cell
        // is reported by an exception, which GoogleTest turns into a failure.
        throw std::runtime_error("no cell of recipe " + std::to_string(recipeId));
    }

    // Waits after the tap until its consequences have settled, so a check on the next line sees
    // the new state and the messages already sent.
    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }
    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }
};

TEST_F(AltarJourney, CraftsUpToTheAltarsLimitAndCollects) {
    enterCity();
    openAltar();
    ASSERT_TRUE(scene().isInState(CityStateId::Altar));
    EXPECT_EQ(window().getCurrentTab(), kCreaturesTab);
    shot("altar");
    showTab(kGoldTab);
    EXPECT_EQ(window().getMaxCraftTime(), 180);

    // The count starts at one, so two taps reach three and the loop ends on the disabled button.
    // The bound of four keeps a button that never gets disabled from looping forever.
    for (int tap = 0; tap < 4 && cell(kGoldRecipe).getPlusButton()->isEnabled(); ++tap) {
        press(*cell(kGoldRecipe).getPlusButton());
    }
    EXPECT_EQ(cell(kGoldRecipe).getReceiptCount(), 3);
    EXPECT_FALSE(cell(kGoldRecipe).getPlusButton()->isEnabled());
    press(*cell(kGoldRecipe).getCraftButton());
    const auto crafts = server().received<proto::CraftRun_in>();
    ASSERT_EQ(crafts.size(), 1u);
    EXPECT_EQ(crafts[0].receipt_id(), kGoldRecipe);
    EXPECT_EQ(crafts[0].building_id(), kAltar);
    EXPECT_EQ(crafts[0].receipt_count(), 3);
    // A recipe paid for with resources sends no diamonds, unlike the one that asks first.
    EXPECT_FALSE(crafts[0].has_diamonds());
    EXPECT_THAT(toasts(driver_), testing::Contains("Spent: Ore 600")) << "three times the recipe's 200 ore";
    driver_.advance(1);
    shot("crafting");
    EXPECT_EQ(cell(kGoldRecipe).getState(), AltarViewTableCell::CRAFTING);
    // One craft occupies the whole altar: neither another recipe of this tab nor one on a
    // different tab can be started meanwhile.
    EXPECT_FALSE(cell(kDiamondRecipe).getCraftButton()->isEnabled());
    showTab(kWoodTab);
    EXPECT_FALSE(cell().getCraftButton()->isEnabled());
    // Going to another tab and back refills the cells, and the running craft has to be shown again
    // on its own recipe.
    showTab(kGoldTab);
    EXPECT_EQ(cell(kGoldRecipe).getState(), AltarViewTableCell::CRAFTING);

    // Three pieces fill the altar's limit of 180 s, so 181 s on top of the second already passed
    // is enough.
    driver_.advance(181);
    settle();
    ASSERT_EQ(cell(kGoldRecipe).getState(), AltarViewTableCell::FINISHED);
    // The id is read while the cell is still finished, because collecting returns the cell to
    // READY and the message has to be compared with it.
    const std::string ftId = cell(kGoldRecipe).getFtId();
    EXPECT_FALSE(ftId.empty());
    const int64_t gold = city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    press(*cell(kGoldRecipe).getCollectButton());
    const auto collects = server().received<proto::CraftCollect_in>();
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ(collects[0].ftid(), ftId);
    EXPECT_EQ(collects[0].diamonds(), 0);
    EXPECT_FALSE(collects[0].has_tox());
    // A lower bound and not an equality, so gold that reaches the city from elsewhere does not
    // fail the check.
    EXPECT_GE(city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD), gold + 900);
    EXPECT_EQ(cell(kGoldRecipe).getState(), AltarViewTableCell::READY);

    driver_.tap("closeButton");
    driver_.advance(0.5f);
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(AltarJourney, ATapOnTheDoneOverTheAltarOpensItWhereTheCraftIsCollected) {
    enterCity();
    openAltar();
    showTab(kGoldTab);
    press(*cell(kGoldRecipe).getCraftButton());
    driver_.tap("closeButton");
    driver_.advance(0.5f);
    // The craft finishes while the window is closed, so only the building in the city can tell of
    // it.
    driver_.advance(61);
    settle();
    ASSERT_TRUE(scene().isInState(CityStateId::Look));

    CityBuildingView& view = *city().getBuildingByID(kAltar)->getBuildingView();
    ProgressBarView* done = nullptr;
    // The building's view has other children too, and a progress bar may be there but hidden, so
    // only a visible one counts.
    for (engine::Node* child : view.children()) {
        if (auto* bar = dynamic_cast<ProgressBarView*>(child); bar && bar->isVisible()) {
            done = bar;
        }
    }
    ASSERT_NE(done, nullptr) << "the altar shows its finished craft";
    ASSERT_TRUE(driver_.shows("Done"));
    shot("altar-done");
    // The bar is a point with a track around it: a finger lands on the track, not on its very centre.
    driver_.tap(done->worldBoundingBox().center() + engine::Point{40, 4});
    settle();
    driver_.advance(0.4f);
    ASSERT_TRUE(scene().isInState(CityStateId::Altar));
    ASSERT_EQ(cell(kGoldRecipe).getState(), AltarViewTableCell::FINISHED);
    press(*cell(kGoldRecipe).getCollectButton());
    EXPECT_EQ(server().received<proto::CraftCollect_in>().size(), 1u);
}

TEST_F(AltarJourney, MinusTakesOneOffTheCountAndSpeedUpOffersToHurryTheCraft) {
    enterCity();
    openAltar();
    showTab(kGoldTab);
    press(*cell(kGoldRecipe).getPlusButton());
    press(*cell(kGoldRecipe).getPlusButton());
    // Starting from one, two pluses and a minus leave two, and the next minus leaves one.
    press(*cell(kGoldRecipe).getMinusButton());
    EXPECT_EQ(cell(kGoldRecipe).getReceiptCount(), 2);
    press(*cell(kGoldRecipe).getMinusButton());
    EXPECT_EQ(cell(kGoldRecipe).getReceiptCount(), 1);
    EXPECT_FALSE(cell(kGoldRecipe).getMinusButton()->isEnabled()) << "one is the least";
    press(*cell(kGoldRecipe).getPlusButton());
    press(*cell(kGoldRecipe).getCraftButton());
    const auto crafts = server().received<proto::CraftRun_in>();
    ASSERT_EQ(crafts.size(), 1u);
    EXPECT_EQ(crafts[0].receipt_count(), 2);
    // The cell shows the running craft only after some time has passed since the press.
    driver_.advance(1);

    ASSERT_EQ(cell(kGoldRecipe).getState(), AltarViewTableCell::CRAFTING);
    press(*cell(kGoldRecipe).getSpeedupButton());
    EXPECT_TRUE(driver_.shows("SpeedupView"));
    shot("altar-speed-up");
}

TEST_F(AltarJourney, InfoShowsTheCreatureThatARecipeMakes) {
    enterCity();
    openAltar();
    showTab(kCreaturesTab);
    auto* info = findNamed<engine::Button>(cell(), "infoButton");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    press(*info);
    EXPECT_TRUE(driver_.shows("UnitInfoView/Pikeman"));
}

TEST_F(AltarJourney, InfoOfAnItemRecipeTellsTheFirstStacksCount) {
    server().with([](sandbox::Realm& realm) {
        // Emptying the bag makes 7001 the first hourglass stack for certain.
        realm.user().clear_items();
        // Two stacks of one item type with different counts tell the outcomes apart: 3 is the
        // first stack, 4 the second and 7 their sum.
        for (const auto& [id, count] : {std::pair{7001, 3}, std::pair{7002, 4}}) {
            go::Item& item = *realm.user().add_items();
            item.set_id(id);
            item.set_itemtypeid(kHourglassItem);
            item.set_count(count);
        }
    });
    enterCity();
    openAltar();
    showTab(kGiftsTab);
    auto* info = findNamed<engine::Button>(cell(kHourglassRecipe), "infoButton");
    ASSERT_NE(info, nullptr);
    press(*info);
    auto& view = driver_.wait<InventoryInfoView>("InventoryInfoView");
    ASSERT_NE(view.getModel(), nullptr);
    EXPECT_EQ(view.getModel()->getTypeId(), kHourglassItem);
    EXPECT_EQ(view.getModel()->getCount(), 3);
}

TEST_F(AltarJourney, ACraftedBuildingIsCollectedWhereItIsPlaced) {
    enterCity();
    openAltar();
    showTab(kBuildingsTab);
    press(*cell().getCraftButton());
    driver_.advance(61);
    settle();
    press(*cell().getCollectButton());
    EXPECT_TRUE(scene().isInState(CityStateId::BuildingBuild));
    EXPECT_FALSE(driver_.shows("AltarView"));
    // Pressing collect only starts the placing. The server is not asked for the building until a
    // place is confirmed.
    EXPECT_TRUE(server().received<proto::CraftCollect_in>().empty());
    shot("placing-crafted");

    press("cancel");
    EXPECT_TRUE(scene().isInState(CityStateId::Look));
    // Cancelling must not use up the craft: nothing has been sent, and the altar opened again
    // below still shows it as finished.
    EXPECT_TRUE(server().received<proto::CraftCollect_in>().empty());

    // The city's opener, with the tab to start on.
    scene().onOpenCityAltar(kBuildingsTab);
    driver_.advance(0.5f);
    ASSERT_EQ(window().getCurrentTab(), kBuildingsTab);
    ASSERT_EQ(cell().getState(), AltarViewTableCell::FINISHED);
    press(*cell().getCollectButton());
    press("ok");
    const auto collects = server().received<proto::CraftCollect_in>();
    ASSERT_EQ(collects.size(), 1u);
    // A building's collect carries the place chosen for it, whereas the gold recipe's message has
    // none.
    EXPECT_TRUE(collects[0].has_tox());
    EXPECT_TRUE(collects[0].has_toy());
    EXPECT_EQ(city().getChildCount(cm::OT_BUILDING, 3104), 3);
}

TEST_F(AltarJourney, ADiamondRecipeAsksFirst) {
    enterCity();
    openAltar();
    showTab(kGoldTab);
    press(*cell(kDiamondRecipe).getCraftButton());
    EXPECT_TRUE(driver_.shows("AlertBox"));
    shot("confirm-craft");
    // Nothing may be sent before the question is answered, as the craft would already spend
    // diamonds.
    EXPECT_TRUE(server().received<proto::CraftRun_in>().empty());
    // A refill while the question is open gives the cells to other recipes; the answer crafts what was asked about.
    window().switchTab(kWoodTab);
    press("AlertBox/Yes");
    const auto crafts = server().received<proto::CraftRun_in>();
    ASSERT_EQ(crafts.size(), 1u);
    // The window shows the wood tab by now, so this holds only if the question remembers the
    // recipe and does not read it back from the cell.
    EXPECT_EQ(crafts[0].receipt_id(), kDiamondRecipe);
    EXPECT_EQ(crafts[0].receipt_count(), 1);
    // The sandbox player starts with 500 diamonds and the recipe costs 5, which leaves 495.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 500 - 5);
}

TEST_F(AltarJourney, TheWindowsQuestionGoesWithTheWindowAndCraftsNothing) {
    enterCity();
    openAltar();
    showTab(kGoldTab);
    press(*cell(kDiamondRecipe).getCraftButton());
    ASSERT_TRUE(driver_.shows("AlertBox/Yes"));
    // Something other than the player's answer closes the window.
    scene().setState(CityStateId::Look);
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("AltarView"));
    EXPECT_FALSE(driver_.shows("AlertBox")) << "the question outlived the window that asked it";
    // Closing the window must not count as a yes, so no craft may have reached the server.
    EXPECT_TRUE(server().received<proto::CraftRun_in>().empty());
    EXPECT_TRUE(cityTakesTouches());
}

}  // namespace
