/*
 * Checks the two booster slots of an army and the window in which a booster is chosen for one of
 * them. Booster types and their groups go into the static data, and the pieces the player owns
 * into the inventory. The panel's allowed groups and the choice in the other slot then decide
 * which entries are dimmed. A press opens the window, itemSelected hands an item id back to the
 * slot, and a refused choice ends up as a toast. The client, the main view and the popup centre
 * are shared by the whole program, so the fixture takes its listener and root view out again at
 * the end.
 */
#include <memory>
#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "static.pb.h"

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/window/MainView.h"
#include "logic/rules/StaticData.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/inventory/InventoryCell.h"
#include "support/Choosers.h"
#include "support/Messages.h"
#include "support/TestScreen.h"
#include "support/ViewTest.h"
#include "ui/widget/window/SelectionTableWindow.h"

namespace {

// Must equal the group id written in the groupLinks of kBoosters, since the panel allows just the
// items linked to it until a test sets other groups.
constexpr int64_t kGarrisonGroup = 43829041;

// Boosters 501 to 505 of group 43829041; 506 is a booster of no group; 507 changes no stat. Conflict groups 7 and
// 8; 504 has none. 503 may go at most 3 to an army. The sorters put 502 before 501.
constexpr const char* kBoosters = R"(
    itemTypes { id: 501 sorter: 20 conflict_items_group_id: 7 baseResourceName: "item_speedup_build"
                mods { id: 1 value { statName: LIMIT_DEFENCE_ARMY_COST valueType: RELATIVE value: 10 } } }
    itemTypes { id: 502 sorter: 10 conflict_items_group_id: 7 baseResourceName: "item_speedup_build"
                mods { id: 2 value { statName: LIMIT_DEFENCE_ARMY_COST valueType: RELATIVE value: 20 } } }
    itemTypes { id: 503 sorter: 30 conflict_items_group_id: 8 max_count_in_army: 3 baseResourceName: "item_speedup_build"
                mods { id: 3 value { statName: LIMIT_DEFENCE_ARMY_COST valueType: BASE value: 100 } } }
    itemTypes { id: 504 sorter: 5 baseResourceName: "item_speedup_build"
                mods { id: 4 value { statName: LIMIT_DEFENCE_ARMY_COST valueType: BASE value: 50 } } }
    itemTypes { id: 505 sorter: 40 conflict_items_group_id: 8 max_count_in_army: 5 baseResourceName: "item_speedup_build"
                mods { id: 5 value { statName: LIMIT_DEFENCE_ARMY_COST valueType: BASE value: 10 } } }
    itemTypes { id: 506 sorter: 1 conflict_items_group_id: 9 baseResourceName: "item_speedup_build"
                mods { id: 6 value { statName: LIMIT_ATTACK_ARMY_COST valueType: BASE value: 10 } } }
    itemTypes { id: 507 sorter: 1 conflict_items_group_id: 9 baseResourceName: "item_speedup_build" }
    groupLinks { id: 1 groupId: 43829041 objectType: OT_ITEM spec: 501 }
    groupLinks { id: 2 groupId: 43829041 objectType: OT_ITEM spec: 502 }
    groupLinks { id: 3 groupId: 43829041 objectType: OT_ITEM spec: 503 }
    groupLinks { id: 4 groupId: 43829041 objectType: OT_ITEM spec: 504 }
    groupLinks { id: 5 groupId: 43829041 objectType: OT_ITEM spec: 505 }
    groupLinks { id: 6 groupId: 43829041 objectType: OT_BUILDING spec: 506 }
    groupLinks { id: 7 groupId: 77 objectType: OT_ITEM spec: 506 })";

class BoosterSelection : public ViewTest {
protected:
    BoosterSelection() {
        StaticData::current().add(message<go::VersionData>(kBoosters), false);
        // Item id = type id - 500.
        go::User user = Client::sharedInstance()->getUser();
        // The pairs are item id and number of pieces: {3, 9} becomes item 3 of type 503 with 9
        // pieces. Item ids and type ids differ, and the slot uses both: selectBoost and
        // itemSelected take an item id, setBooster a type id.
        for (const auto& [id, count] :
             std::vector<std::pair<int, int>>{{1, 4}, {2, 2}, {3, 9}, {4, 1}, {5, 2}, {6, 1}, {7, 1}}) {
            go::Item& item = *user.add_items();
            item.set_id(id);
            item.set_itemtypeid(500 + id);
            item.set_count(count);
        }
        // The user above is a copy, so the added items reach the game through this call and not by
        // filling the message.
        Client::sharedInstance()->getInventory()->initWithUser(user);
        MainView::sharedInstance()->setRootView(scene_);
        panel_ = show(BoosterSelectionPanel::load());
        panel_->setPosition(engine::Director::instance().visibleSize().center());
        panel_->setDefaultBoostGroupId(kGarrisonGroup);
        Client::sharedInstance()->getPopupMessageCenter()->addListener(&toasts_);
    }
    // The popup centre was given a plain pointer to a member of this fixture, so it has to be
    // removed before the member is destroyed.
    ~BoosterSelection() override {
        Client::sharedInstance()->getPopupMessageCenter()->removeListner(&toasts_);
        MainView::sharedInstance()->setRootView(nullptr);
    }

    // Both helpers go through panel_, so they must not be called once a test has removed the panel
    // and set the pointer to null.
    BoostAddToArmy& first() { return *panel_->getFirstBoost(); }
    BoostAddToArmy& second() { return *panel_->getSecondBoost(); }

    /// Presses the slot and lists the window's entries as (item id, dimmed).
    static std::vector<std::pair<int64_t, bool>> open(BoostAddToArmy& slot) {
        // Emits the signal directly, so no button has to be in reach. The slot's window is asked
        // for afterwards because the press creates it.
        slot.pressSignal.emit();
        std::vector<std::pair<int64_t, bool>> entries;
        SelectionTableWindow* window = slot.getSelectWindow();
        engine::TableView* table = choosers::tableOf(*window);
        // Asks the data source for its cells instead of reading the table's visible ones, so
        // entries scrolled out of sight are listed too. Without a table the list stays empty.
        for (size_t index = 0; table && index < table->dataSource()->numberOfCellsInTableView(table); ++index) {
            engine::TableCell* cell = table->dataSource()->tableCellAtIndex(table, index);
            // A cell that is no inventory cell counts as not dimmed.
            const auto* item = dynamic_cast<InventoryCell*>(cell);
            entries.emplace_back(slot.getIdFromCell(cell), item && item->getState() == InventoryCell::STATE_UNSELECTED);
        }
        return entries;
    }

    /// What the toasts say.
    struct Toasts : PopupMessageListener {
        // Keeps the texts in the order they were raised, so a test can compare the whole sequence.
        void onAdd(const PopupMessage& message) override { texts.push_back(message.text); }
        std::vector<std::string> texts;
    } toasts_;

    BoosterSelectionPanel* panel_ = nullptr;
};

TEST_F(BoosterSelection, ListsBoostersNoneFirstThenTheAllowedBySorter) {
    using Entries = std::vector<std::pair<int64_t, bool>>;
    // 504 has no conflict group, which the empty other slot's group 0 equals; 506 is in no allowed group; 507 no
    // booster.
    EXPECT_EQ(open(first()), (Entries{{2, false}, {1, false}, {3, false}, {5, false}, {6, true}, {4, true}}))
        << "none is offered only to take a booster off";
    advance(1);
    shot("booster-selection");

    // The argument is an item id, not a row: 2 is the booster of type 502. An accepted choice
    // closes the window.
    first().getSelectWindow()->itemSelected(2);
    EXPECT_EQ(first().getSelectWindow(), nullptr);
    // The slot reports the conflict group of its neighbour: the second slot is still empty, and 7
    // is the group of the 502 in the first.
    EXPECT_EQ(second().getBoostConflictGroupId(), 7);
    // Group 7 is taken by the first slot, so 501 and 502 are dimmed and 504 may be chosen now.
    EXPECT_EQ(open(second()), (Entries{{4, false}, {3, false}, {5, false}, {6, true}, {2, true}, {1, true}}));
    // The three refusals have two reasons. Item 1 shares conflict group 7 with the chosen 502 and
    // item 6 is in no allowed group, which give the same text; item 2 itself sits in the other
    // slot and gets its own text.
    second().getSelectWindow()->itemSelected(1);
    EXPECT_NE(second().getSelectWindow(), nullptr) << "a dimmed item leaves the window open";
    EXPECT_EQ(second().getBoostTypeId(), 0);
    second().getSelectWindow()->itemSelected(2);
    second().getSelectWindow()->itemSelected(6);
    EXPECT_THAT(toasts_.texts,
                testing::ElementsAre("This booster cannot go with this army.", "This booster is in the other slot.",
                                     "This booster cannot go with this army."));

    // Null allows no booster at all, so the whole list is dimmed and falls back to plain sorter
    // order: 1, 5, 10, 20, 30, 40.
    panel_->setAllowedBoosters(nullptr);
    EXPECT_EQ(open(second()), (Entries{{6, true}, {4, true}, {2, true}, {1, true}, {3, true}, {5, true}}));
    // Group 77 links type 506 as an item, so the entry that was dimmed until now becomes available
    // and leads the list.
    const auto tower = message<go::TowerType>("id: 1 allowed_carry_items_groups: 77");
    panel_->setAllowedBoosters(&tower);
    EXPECT_EQ(open(second()).at(0), (std::pair<int64_t, bool>{6, false}));
    // The first slot still holds 502, so its list starts with the entry of id 0, which the empty
    // second slot does not get.
    EXPECT_EQ(open(first()).at(0), (std::pair<int64_t, bool>{0, false})) << "none takes the chosen booster off";
}

TEST_F(BoosterSelection, TheCountStopsAtTheOnePieceThatWorksWhateverThePiecesAndTheArmyMaximum) {
    // 501: 4 pieces and no maximum; 503: 9 pieces of at most 3; 505: 2 of at most 5. A booster's modifiers count once
    // for its type, so a second piece of any of them would buy nothing.
    for (const int64_t itemId : {1, 3, 5}) {
        first().selectBoost(itemId);
        EXPECT_EQ(first().getBoostCount(), 1) << itemId;
        // Tried with pieces to spare: 501 has 4 and 503 has 9, so neither the stock nor the army
        // maximum is what stops the count at 1.
        first().plusBoost();
        EXPECT_EQ(first().getBoostCount(), 1) << itemId;
    }
    EXPECT_FALSE(driver_.shows("firstBoost/plusButton")) << "no press could change the count";

    // Takes the type id and a count and does not apply the limit of one, so an army saved with two
    // pieces is shown as it was.
    first().setBooster(503, 2);
    EXPECT_EQ(first().getBoostCount(), 2) << "a restored count stays as given";
    driver_.tap("firstBoost/minusButton/settingButton");
    EXPECT_EQ(dynamic_cast<engine::Label*>(driver_.find("firstBoost/countLabel"))->text(), "1");
    EXPECT_EQ(first().getBoostCount(), 1) << "and comes down to the piece that works";
}

TEST_F(BoosterSelection, TheChosenItemIsMarkedAndAGoneItemCountsAsEmpty) {
    int changes = 0;
    struct Window : engine::Object {
        int* changes;
        void onChange() { ++*changes; }
    };
    engine::Ref<Window> window = engine::create<Window>();
    window->changes = &changes;
    // The signal is expected once per choice: taking item 3 and dropping it with id 0 make the two
    // changes counted below.
    panel_->boostersChangedSignal.connect(window.get(), &Window::onChange);

    first().selectBoost(3);
    InventoryModel& held = *Client::sharedInstance()->getInventory()->getItems().at(3);
    EXPECT_TRUE(held.isPrepareToUse());
    // The mark on the item belongs to the first slot's choice, and the second slot must refuse the
    // same item for as long as it is chosen there.
    EXPECT_FALSE(second().isAllowedItem(held)) << "the other slot dims it";
    first().selectBoost(0);
    EXPECT_FALSE(held.isPrepareToUse());
    EXPECT_EQ(changes, 2);

    first().selectBoost(3);
    // The item leaves the inventory without a call to the slot. The slot must notice this by
    // itself and answer 0 for both type and count.
    go::Item gone;
    gone.set_id(3);
    gone.set_itemtypeid(503);
    Client::sharedInstance()->getInventory()->removeInventoryItem(gone, false);
    EXPECT_EQ(first().getBoostTypeId(), 0);
    EXPECT_EQ(first().getBoostCount(), 0) << "a slot whose item has gone counts as empty";
}

// Two slots meet three boosters: 501 goes into the first slot and 505 into the second, while 503
// in the middle is left out. The count of 2 is restored unchanged, although the plus button would
// stop at 1.
TEST_F(BoosterSelection, RestoresTheArmysFirstAndLastBooster) {
    engine::Ref<mclient::Army> army = mclient::Army::create(0);
    army->addInventoryItem(501, 2);
    army->addInventoryItem(503, 1);
    army->addInventoryItem(505, 2);
    panel_->loadFromArmy(*army);
    EXPECT_EQ(first().getBoostTypeId(), 501);
    EXPECT_EQ(first().getBoostCount(), 2);
    EXPECT_EQ(second().getBoostTypeId(), 505);
}

TEST_F(BoosterSelection, ASlotThatGoesAwayClosesItsWindow) {
    open(first());
    // The counted reference keeps the closed window alive, so that its missing parent can still be
    // checked.
    engine::Ref<SelectionTableWindow> held = first().getSelectWindow();
    open(first());
    EXPECT_EQ(held->parent(), nullptr) << "a second press closes the first window";
    held = first().getSelectWindow();
    // The pointer is cleared at once because the panel may be destroyed with its removal; from
    // here on first and second are off limits.
    panel_->removeFromParent();
    panel_ = nullptr;
    step();
    EXPECT_EQ(held->parent(), nullptr);
    // A choice made in a window whose slot has gone must have no effect: item 1 stays unmarked.
    held->itemSelected(1);
    EXPECT_FALSE(Client::sharedInstance()->getInventory()->getItems().at(1)->isPrepareToUse());
}

TEST_F(BoosterSelection, TheChoosersTilesStandInTheMiddleOfItsWell) {
    open(first());
    engine::TableView* table = choosers::tableOf(*first().getSelectWindow());
    ASSERT_NE(table, nullptr);
    const engine::TableCell* cell = table->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    // Both boxes are in world coordinates, so their middles can be compared directly. The
    // tolerance is a tenth of the well's height: in a well 100 high the tiles may be up to 10 off.
    const engine::Rect well = table->parent()->worldBoundingBox();
    const engine::Rect tile = cell->worldBoundingBox();
    const float wellMiddle = well.origin.y + well.size.height / 2;
    const float tileMiddle = tile.origin.y + tile.size.height / 2;
    EXPECT_NEAR(tileMiddle, wellMiddle, well.size.height / 10)
        << "the tiles sit at the well's bottom under a bare band";
}

TEST_F(BoosterSelection, ASlotWhoseLayoutLacksItsHintAndCountStillTakesAndDropsABooster) {
    // A layout of the slot without the hint and without the count group, which holds the label and both buttons.
    auto& source = engine::LayoutRegistry::instance().hooks().source;
    // A copy is needed here: through a reference the replacement below would end up calling
    // itself.
    const auto gameSource = source;
    source = [&](const std::string& name) -> std::shared_ptr<const std::string> {
        auto bytes = gameSource(name);
        // Other layouts pass through unchanged, as does a name for which the game has no bytes.
        if (!bytes || !name.starts_with("BoostAddToArmy")) {
            return bytes;
        }
        std::string trimmed = *bytes;
        for (const auto& [from, to] :
             {std::pair{"<Sprite name=\"hintSprite\"", "/>"}, std::pair{"<Layer name=\"countLayer\"", "</Layer>"}}) {
            const size_t start = trimmed.find(from);
            EXPECT_NE(start, std::string::npos) << from;
            if (start != std::string::npos) {
                // Cuts from the opening tag through the first end mark after it. With the tag at
                // 100 and an 8 character end mark at 180, 88 characters go. For the layer this
                // works as long as no other layer is nested in it, since the first closing tag
                // ends the cut.
                trimmed.erase(start, trimmed.find(to, start) + std::string(to).size() - start);
            }
        }
        return std::make_shared<const std::string>(trimmed);
    };
    BoostAddToArmy* slot = BoostAddToArmy::load();
    // Put back right after loading: the replacement refers to local variables of this test and
    // must not outlive them.
    source = gameSource;
    ASSERT_NE(slot, nullptr);
    EXPECT_THAT(engine::LayoutReader::problems(),
                testing::IsSupersetOf({"BoostAddToArmy.layout: the member countLayer is missing",
                                       "BoostAddToArmy.layout: the member hintSprite is missing"}));
    testScreen::acceptLayoutFaults();
    show(slot)->setPosition(engine::Director::instance().visibleSize().center() + engine::Point{0, 200});
    // This slot stands outside the panel, so it does not get the panel's default group and needs
    // one of its own.
    slot->addAllowedGroupId(kGarrisonGroup);

    // Gives the driver a path to this slot's button, apart from those of the panel's two slots.
    slot->setName("lean");
    driver_.tap("lean/selectButton");
    ASSERT_NE(slot->getSelectWindow(), nullptr);
    slot->getSelectWindow()->itemSelected(2);
    EXPECT_EQ(slot->getBoostTypeId(), 502);
    EXPECT_EQ(slot->getBoostCount(), 1);
    // The count label and both buttons are missing here, so changing the count has to work without
    // them. The restored count of 2 shows that the number is kept in the slot and not in the
    // label.
    slot->minusBoost();
    slot->setBooster(503, 2);
    EXPECT_EQ(slot->getBoostCount(), 2);
    slot->selectBoost(0);
    EXPECT_EQ(slot->getBoostTypeId(), 0);
}

}  // namespace
