/*
 * Opens the help screen's groups of units and items and checks which entries they list, in what
 * order, and what a tap does. The fixture first adds its own records to the static data, so the
 * expected order rests on known sorters. Tests then open a FaqGroup with a listener that notes who
 * closed, read the ids from the table's rows and follow the window through its closing. The last
 * test works on a single row and resets it repeatedly, as a table does when it reuses cells.
 */
#include <functional>
#include <tuple>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/rules/StaticData.h"
#include "screens/army/UnitInfoView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/help/FaqGroup.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// Serves both as the group's id and as the tab id of the units that belong to it.
constexpr int64_t kTroops = 3;

/// Items of two groups; one of the troops' group is fewer than its units.
constexpr const char* kItems = R"(
    itemTypes { id: 77001 tabId: 3 sorter: 1 avaliableInTheLibrary: true }
    itemTypes { id: 77002 tabId: 5 sorter: 2 avaliableInTheLibrary: true }
    itemTypes { id: 77003 tabId: 5 sorter: 1 avaliableInTheLibrary: true })";

class FaqGroupTest : public ViewTest {
protected:
    /// Three of the sample's troops first and out of order, one kept out of the library and one in another group.
    FaqGroupTest() {
        // The records are gathered in one message and added at the end, so units can be read as
        // the sample had it while the copies are changed.
        go::VersionData data = message<go::VersionData>(kItems);
        const auto& units = StaticData::current().getUnitTypes();
        for (const auto& [id, unit] : units) {
            pb::unit::UnitType& later = *data.add_unittypes() = unit;
            // Moves the sample's units back by 10, behind the sorters 1.0 to 2.5 given below. This
            // holds as long as the sample has no negative sorters.
            later.set_sorter(10 + unit.sorter());
        }
        // By sorter the visible troops are 5008 (1.0), 5007 (1.5) and 4993 (2.5). Units 4920 and
        // 4986 have lower sorters still, so either would lead the list if the library flag or the
        // tab were ignored.
        for (const auto& [id, sorter, library, tab] : {std::tuple{4993, 2.5, true, kTroops},
                                                       {5008, 1.0, true, kTroops},
                                                       {5007, 1.5, true, kTroops},
                                                       {4920, 0.5, false, kTroops},
                                                       {4986, 0.1, true, int64_t{4}}}) {
            // This is a second record for an id the loop above has already added. The tests count
            // on the later record taking the place of the earlier.
            pb::unit::UnitType& unit = *data.add_unittypes() = units.at(id);
            unit.set_sorter(sorter);
            unit.set_avaliableinthelibrary(library);
            unit.set_tabid(static_cast<int>(tab));
        }
        StaticData::current().add(data, false);
    }

    /// As the settings' help tab opens a group, and hears when it closes.
    void open(FaqGroup& group) { group.openWindow({this, &FaqGroupTest::onClosed}); }
    // Adds an entry per call, so a test can see a listener that was told twice as well as one that
    // was never told.
    void onClosed(engine::Object* sender, int) { closedBy_.push_back(sender); }

    // Asks the table for its cells in order and keeps the ids of the entry rows. Rows of another
    // class are skipped, so the result can be shorter than the number of cells.
    std::vector<int64_t> listed(FaqGroup& group) {
        std::vector<int64_t> ids;
        for (size_t i = 0; i < group.numberOfCellsInTableView(group.getTable()); ++i) {
            if (auto* row = dynamic_cast<ThiefCellPlayer*>(group.getTable()->cellAtIndex(i))) {
                ids.push_back(row->getSpecID());
            }
        }
        return ids;
    }

    std::vector<engine::Object*> closedBy_;
};

}  // namespace

TEST_F(FaqGroupTest, AUnitGroupListsItsUnitsBySorterAndATapOpensTheUnitsInfo) {
    engine::Ref<FaqGroup> group = engine::create<FaqGroup>(kTroops, 42046041, "icon_faq_army.png", "ico_up_army.png");
    open(*group);
    step();
    ASSERT_NE(group->getWindow(), nullptr);
    const std::vector<int64_t> ids = listed(*group);
    // Stops the test if the list is too short, because begin() + 3 below would otherwise run past
    // its end.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_THAT(std::vector(ids.begin(), ids.begin() + 3), testing::ElementsAre(5008, 5007, 4993))
        << "one item type is fewer than the units";
    EXPECT_THAT(ids, testing::Not(testing::Contains(4920)));
    EXPECT_THAT(ids, testing::Not(testing::Contains(4986)));
    EXPECT_TRUE(driver_.shows("Troops"));
    shot("faq_troops");

    // Index 1 is unit 5007, the second by sorter.
    driver_.tap(*group->getTable()->cellAtIndex(1));
    step();
    EXPECT_TRUE(driver_.shows("UnitInfoView"));
    EXPECT_FALSE(group->getWindow()->isVisible()) << "the list steps aside";

    // Opening again while open keeps the first listener.
    group->openWindow({});
    auto& info = driver_.wait<UnitInfoView>("UnitInfoView");
    driver_.tap(*info.getWindow()->getCloseButton());
    step();
    // Closing the unit's info has to bring the list back and make its table touchable again, or
    // the player would be stuck.
    EXPECT_TRUE(group->getWindow()->isVisible());
    EXPECT_TRUE(group->getTable()->isTouchEnabled());

    driver_.tap(*group->getWindow()->getCloseButton());
    step();
    EXPECT_EQ(group->getWindow(), nullptr);
    EXPECT_THAT(closedBy_, testing::ElementsAre(group.get())) << "told once";
}

TEST_F(FaqGroupTest, AGroupWithAsManyItemsAsUnitsListsItemsAndAnUnknownGroupNothing) {
    engine::Ref<FaqGroup> chests = engine::create<FaqGroup>(5, 42046053, "icon_faq_chest.png", "ico_up_chest.png");
    open(*chests);
    step();
    // Item 77003 has the sorter 1 and 77002 the sorter 2, so the list reverses the order in which
    // they were added.
    EXPECT_THAT(listed(*chests), testing::ElementsAre(77003, 77002));
    shot("faq_items");
    // An item's row shows nothing more.
    driver_.tap(*chests->getTable()->cellAtIndex(0));
    step();
    EXPECT_FALSE(driver_.shows("UnitInfoView"));
    // Closes the group without its button, and the listener hears of it this way too. With the
    // second group below that makes the two entries in closedBy_.
    chests->offInfo();

    // No unit or item is expected under group 99. It still opens a window, with an empty list.
    engine::Ref<FaqGroup> none = engine::create<FaqGroup>(99, 0, "icon_faq_book.png", "ico_up_book.png");
    open(*none);
    step();
    EXPECT_TRUE(listed(*none).empty());
    none->offInfo();
    EXPECT_EQ(closedBy_.size(), 2u);

    const FaqGroup copy(*chests);
    EXPECT_EQ(copy.getGroupID(), 5);
    EXPECT_EQ(copy.getIconWin(), "ico_up_chest.png");
    EXPECT_TRUE(copy.getItems().empty()) << "a copy takes the ids and icons only";
}

TEST_F(FaqGroupTest, AReusedEntryRowKeepsOneDescriptionAndOneIcon) {
    engine::Ref<ThiefCellPlayer> row = ThiefCellPlayer::load();
    EXPECT_EQ(row->getSpecID(), 0) << "a row never reset opens nothing";
    // Walks the whole tree below the row and counts the nodes with the entry tag, at whatever
    // depth they sit.
    const auto blocks = [&] {
        size_t found = 0;
        std::function<void(engine::Node&)> walk = [&](engine::Node& node) {
            for (const auto& child : node.children()) {
                found += child->tag() == ThiefCellPlayer::kEntryTag;
                walk(*child);
            }
        };
        walk(*row);
        return found;
    };
    auto* heading = findNamed<engine::Label>(*row, "labelRewardTitle");
    auto* picture = findNamed<engine::Layer>(*row, "layerUserPic");
    ASSERT_TRUE(heading && picture);
    const auto& units = StaticData::current().getUnitTypes();
    row->resetUnit(units.at(4993));
    // Taken after the first reset, which may shift the heading. The second reset must leave it
    // exactly there, or a reused row would drift further each time.
    const engine::Point placed = heading->position();
    row->resetUnit(units.at(5008));
    EXPECT_EQ(row->getSpecID(), 5008) << "even without a description";
    EXPECT_EQ(heading->position(), placed) << "the headings move once";
    // A filled row holds two tagged blocks. A reset that added new ones without removing the old
    // would give four.
    EXPECT_EQ(blocks(), 2u);
    EXPECT_EQ(picture->children().size(), 1u);
    // The row now changes from a unit to an item, which must clean up in the same way as a change
    // between units.
    row->resetItem(StaticData::current().getItemTypeMap().at(77001));
    EXPECT_EQ(row->getSpecID(), 77001);
    EXPECT_EQ(blocks(), 2u);
    EXPECT_EQ(picture->children().size(), 1u);
}
