/*
 * Drives the garrison window through taps and direct calls against a sandbox server, and checks
 * what it shows, what it allows and which requests it sends. The fixture rewrites the server's
 * world, logs in and leaves the tests to open the window, mostly on the client's own garrison; the
 * messages that reached the server are read back afterwards. Two tests also watch that the
 * client's army keeps its old state while choices are pending in the window. A second fixture
 * builds on the first and pushes prices, counts and hours to the ends of their types. The last
 * test needs no login and looks at the walls collected for a bare city.
 */
#include <functional>
#include <limits>
#include <string>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "static.pb.h"

#include "engine/base/Scheduler.h"
#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/core/Timer.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/window/MainView.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/CityStateArmyDefence.h"
#include "screens/general/GeneralAddToArmy.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/widget/window/SelectionTableWindow.h"

namespace {

// The window and the reserve speak of unit types, while the price of a unit stands in the level
// steps of its knowledge, so a new type here needs both ids.
constexpr int64_t kPikeman = 4993;      // knowledge 101
constexpr int64_t kCrossbowman = 5008;  // knowledge 102
constexpr int64_t kHall = 1702;
constexpr int64_t kBooster = 990001;  // 500 more ore a day for the garrison

/// Replaces the step's stat of that name, or adds one.
void setStat(pb::statvalue::LevelStep& step, pb::statvalue::StatName name, int64_t value) {
    // A stat that is already there keeps its value type and gets a new value only; a stat that is
    // added counts as a BASE figure. The function returns at the first match, so no second entry
    // of the same name appears.
    for (auto& each : *step.mutable_stats()) {
        if (each.statname() == name) {
            each.set_value(value);
            return;
        }
    }
    pb::statvalue::StatValue& stat = *step.add_stats();
    stat.set_statname(name);
    stat.set_valuetype(cm::BASE);
    stat.set_value(value);
}

/// The garrison window of the sample city, whose hall allows 1000 ore a day; pikemen cost 20, crossbowmen 5. The
/// garrison holds 10 pikemen in column 0, paid for a day from an hour ago; 20 more and 100 crossbowmen are free.
class DefenceWindow : public Online<ViewTest> {
protected:
    /// `more` changes the sample further before the login.
    explicit DefenceWindow(const std::function<void(sandbox::Realm&)>& more = {}) {
        // These changes have to come before logIn below, so that the game data and the city which
        // the client loads already hold them.
        server().with([](sandbox::Realm& realm) {
            go::VersionData& data = realm.world().data;
            for (go::KnowledgeType& knowledge : *data.mutable_knowledges()) {
                // A price of 0 means that the knowledge is neither of the two under test, and its
                // steps are then left alone.
                const int64_t price = knowledge.id() == 101 ? 20 : knowledge.id() == 102 ? 5 : 0;
                for (auto& step : *knowledge.mutable_levelsteps()) {
                    if (price != 0) {
                        setStat(step, pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000, price);
                    }
                }
            }
            for (go::BuildingType& type : *data.mutable_buildingtypes()) {
                if (type.id() == kHall) {
                    // The limit goes into every level step of the hall, so the expected 1000 does
                    // not depend on the level at which the sample city has it.
                    for (auto& step : *type.mutable_levelsteps()) {
                        setStat(step, pb::statvalue::LIMIT_DEFENCE_ARMY_COST, 1000);
                    }
                }
            }
            go::ItemType& booster = *data.add_itemtypes();
            booster.set_id(kBooster);
            booster.set_typeid_(1);
            booster.set_kindid(1);
            booster.set_baseresourcename("item_speedup_build");
            booster.set_conflict_items_group_id(7);
            auto& mod = *booster.add_mods();
            mod.set_id(1);
            mod.mutable_value()->set_statname(pb::statvalue::LIMIT_DEFENCE_ARMY_COST);
            // ABSOLUTE sets this figure apart from the BASE limit of the hall: the 500 comes as a
            // bonus beside the 1000 and does not replace it.
            mod.mutable_value()->set_valuetype(cm::ABSOLUTE);
            mod.mutable_value()->set_value(500);
            mod.add_filrer();
            auto& link = *data.add_grouplinks();
            link.set_id(990001);
            link.set_groupid(43829041);
            link.set_objecttype(cm::OT_ITEM);
            // The link points at the booster by its item type id, not by the id of the piece in
            // the user's inventory.
            link.set_spec(kBooster);
            auto& item = *realm.user().add_items();
            // 77 is the id of this inventory entry, and the booster test selects by it. Three
            // pieces are in stock, so when the slot stays at one piece the reason cannot be a
            // shortage.
            item.set_id(77);
            item.set_itemtypeid(kBooster);
            item.set_count(3);

            go::City& city = realm.city();
            // The sample's own reserve would add to the counts that the table shows, so it goes
            // first. Pikemen then stand at index 0 of the reserve, which the derived fixture
            // relies on.
            city.clear_reserve();
            for (const auto& [type, count] : {std::pair{kPikeman, 20}, std::pair{kCrossbowman, 100}}) {
                auto& stack = *city.add_reserve();
                stack.set_unittypeid(type);
                stack.set_count(count);
                stack.set_level(1);
            }
            pb::army::Army& garrison = *city.mutable_defencearmy();
            garrison.clear_columns();
            // All four columns exist from the start, empty or not, with ids equal to their
            // indices. The division of the limit among empty columns and the ids in the saved army
            // both rest on this.
            for (int index = 0; index < 4; ++index) {
                garrison.add_columns()->set_id(index);
            }
            // The start is in milliseconds and the interval in hours: 3'600'000 ms is one hour, so
            // 23 of the 24 hours are left when the test's clock starts.
            garrison.mutable_defenceprice()->set_starttime(kStartTimeMs - 3'600'000);
            garrison.mutable_defenceprice()->set_interval(24);
            auto& unit = *garrison.mutable_columns(0)->add_unit();
            unit.set_unittypeid(kPikeman);
            unit.set_count(10);
            unit.set_level(1);
        });
        // Runs after the sample is complete, so that `more` can change the columns and the reserve
        // made above, and before the login for the same reason as the sample itself.
        if (more) {
            server().with(more);
        }
        logIn();
        MainView::sharedInstance()->setRootView(scene_);
    }
    // The main view is shared and outlives the fixture, so it must not keep pointing at this
    // test's scene.
    ~DefenceWindow() override { MainView::sharedInstance()->setRootView(nullptr); }

    // The army is set before the view is shown, and the step afterwards lets the window catch up
    // before a test reads it. A null army stands for a city without a garrison. Each call replaces
    // `view_`, so a reference from an earlier call should not be used after the next one.
    ArmyDefenceView& open(mclient::Army* army) {
        view_ = ArmyDefenceView::LOAD();
        view_->setArmy(army);
        view_->setTargetPrefs(7, 1234);
        view_->setPosition(engine::Director::instance().visibleSize().center());
        show(view_.get());
        step();
        return *view_;
    }
    static mclient::Army* garrison() {
        return Client::sharedInstance()->getCurCity()->getArmyById(mclient::Army::kDefenceId);
    }
    // Finds the row by its unit type, since the order of the rows is not fixed here. An index into
    // the cell infos is also the index of the cell in the table view.
    void tapUnit(int64_t typeId) {
        ArmyViewTable& table = *view_->getTable();
        for (size_t index = 0; index < table.getCellsInfos().size(); ++index) {
            if (table.getCellsInfos()[index].getUnitType().id() == typeId) {
                driver_.tap(*table.getTableView()->cellAtIndex(index));
                return;
            }
        }
        // FAIL leaves this helper only, not the calling test, which goes on and may report further
        // mismatches.
        FAIL() << "no row of unit type " << typeId;
    }
    // A missing label, or a node of another class, gives a text that names it. The comparison in
    // the test then fails with a readable message and nothing is dereferenced through null.
    std::string text(const char* name) {
        auto* label = dynamic_cast<engine::Label*>(driver_.find(name));
        return label ? label->text() : std::string("(no label ") + name + ")";
    }

    // Keeps the window under test referenced between the helpers, which reach its table through
    // this field; null until the first call of open.
    engine::Ref<ArmyDefenceView> view_;
};

// Follows one new type from the tap to the request. The 10 pikemen take 200 of the 1000, the other
// 800 are split among three empty columns, and 800 / 3 / 5 is 53.3, rounded down to 53
// crossbowmen. They cost 265, which makes 465 in all.
TEST_F(DefenceWindow, ANewTypeGetsItsShareOfTheLimitAndTheSaveSendsTheGarrison) {
    ArmyDefenceView& view = open(garrison());
    EXPECT_EQ(view.getCostLimit(), 1000);
    EXPECT_EQ(text("labelLimitValue"), "1 000");
    // Coordinates are padded with zeros to four digits, so 7 becomes 0007 while 1234 stays as it
    // is.
    EXPECT_EQ(text("labelProgressCoordinates"), "X: 0007 Y: 1234");
    EXPECT_EQ(view.getDefenceColumn(0)->getCount(), 10);
    EXPECT_EQ(view.getTable()->getCellById(kPikeman)->getCount(), 30) << "the garrison's units come on top";
    // Column 0 is taken, so the first empty column is the one chosen at the start. Filling it
    // moves the choice on to the next empty one, as the check after the tap shows.
    EXPECT_EQ(view.getSelectedColumn(), view.getDefenceColumn(1));

    tapUnit(kCrossbowman);
    EXPECT_EQ(view.getDefenceColumn(1)->getCount(), 53) << "(1000 - 10 x 20) / 3 empty columns / 5";
    EXPECT_EQ(view.getSelectedColumn(), view.getDefenceColumn(2));
    EXPECT_EQ(view.getGarrisonPrice(), 200 + 53 * 5);
    EXPECT_EQ(text("priceLabel"), "465");
    shot("defence-window");

    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    const proto::ArmyEdit_in& edit = sent[0];
    // The garrison is the army with id 0, in the edit as well as in the release.
    EXPECT_EQ(edit.army().id(), 0);
    EXPECT_EQ(edit.intervalinhours(), 24);
    EXPECT_EQ(edit.diamonds(), 0);
    EXPECT_FALSE(edit.has_extid());
    // Columns without troops are sent too, each with its id and no unit, so the server gets the
    // whole garrison and not just what changed.
    ASSERT_EQ(edit.army().columns_size(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(edit.army().columns(index).id(), index);
    }
    ASSERT_EQ(edit.army().columns(1).unit_size(), 1);
    EXPECT_EQ(edit.army().columns(1).unit(0).unittypeid(), kCrossbowman);
    EXPECT_EQ(edit.army().columns(1).unit(0).count(), 53);
    EXPECT_EQ(edit.army().columns(1).unit(0).level(), 1);
    EXPECT_EQ(edit.army().columns(3).unit_size(), 0);
}

// Saving a garrison with no troops sends a release in place of an edit, and only after the player
// has agreed. The second half opens the window without an army, where the same step must send
// nothing.
TEST_F(DefenceWindow, AnEmptyGarrisonIsReleasedAndNoArmyReleasesNothing) {
    ArmyDefenceView& view = open(garrison());
    // The nodes of the defence columns are named "column2" followed by the index, so "column20" is
    // column 0 and "column23" is column 3.
    driver_.tap("column20/buttonSelect");
    driver_.tap("buttonDelete");
    EXPECT_TRUE(view.getDefenceColumn(0)->isEmpty());
    driver_.tap("actionButton");
    settle();
    // The day that the login ordered goes with the garrison: the release asks first.
    EXPECT_TRUE(server().received<proto::ArmyRelease_in>().empty());
    ASSERT_TRUE(driver_.shows("AlertBox/Yes"));
    driver_.tap("AlertBox/Yes");
    settle();
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
    ASSERT_EQ(server().received<proto::ArmyRelease_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::ArmyRelease_in>()[0].armyid(), 0);

    ArmyDefenceView& bare = open(nullptr);
    EXPECT_TRUE(bare.getDefenceColumn(0)->isEmpty());
    // Called directly, past the button. The count of releases below covers the whole test, so 1 is
    // the release from the first half and 2 would mean that the bare window had sent one.
    bare.alertSetDefenceArmy(100, nullptr);
    settle();
    EXPECT_EQ(server().received<proto::ArmyRelease_in>().size(), 1u) << "no garrison, nothing to release";
    // Even with no army to start from, the army put together for saving belongs to the current
    // city.
    EXPECT_EQ(bare.getArmyToSave()->getCityId(), Client::sharedInstance()->getCurCity()->getID());
}

// Walks the price up to the limit and one unit past it. 30 pikemen cost 600; with 80 crossbowmen
// at 5 the sum is exactly 1000 and may be saved, with 81 it is 1005 and the button goes dead.
TEST_F(DefenceWindow, APriceAboveTheLimitBlocksSaving) {
    ArmyDefenceView& view = open(garrison());
    driver_.tap("column20/buttonSelect");
    view.setCountForSelectedCell(30);
    step();
    EXPECT_EQ(view.getGarrisonPrice(), 600);
    driver_.tap("column21/buttonSelect");
    tapUnit(kCrossbowman);
    EXPECT_EQ(view.getDefenceColumn(1)->getCount(), 26) << "(1000 - 600) / 3 / 5";
    // Filling column 1 moved the choice on to another column, so it has to be chosen again before
    // its count can be set.
    driver_.tap("column21/buttonSelect");
    view.setCountForSelectedCell(80);
    step();
    EXPECT_EQ(view.getGarrisonPrice(), 1000);
    EXPECT_TRUE(view.getActionButton()->isEnabled()) << "the limit itself may be spent";
    view.setCountForSelectedCell(81);
    step();
    EXPECT_FALSE(view.getActionButton()->isEnabled());
    EXPECT_TRUE(driver_.shows("restrictionLabel"));
    EXPECT_EQ(text("restrictionLabel"), "The garrison costs more than its limit.");
    shot("defence-window-over-limit");
}

TEST_F(DefenceWindow, ThePaidTimeCountsDownAndTheChoicesStayInTheWindowUntilSaved) {
    ArmyDefenceView& view = open(garrison());
    EXPECT_EQ(view.getActionButton()->title(), "Extend");
    // Paid for 24 hours an hour ago, and the login took a moment.
    const std::string before = text("pastTime");
    // A little under 23 hours are left, so the text begins with 22h and minutes in the fifties.
    // Only that prefix is compared, because the exact minute depends on how long the login took.
    EXPECT_EQ(before.rfind("22h 5", 0), 0u) << before;
    // 61 seconds are sure to cross a minute, so the text must differ, yet they are too few to
    // leave the fifties.
    driver_.advance(61);
    EXPECT_NE(text("pastTime"), before);
    EXPECT_EQ(text("pastTime").rfind("22h 5", 0), 0u) << text("pastTime");
    // A new countdown stops the old one for good.
    const engine::Ref<Timer> first = view.getTimer();
    view.setTimerEnabled(true, 60);
    EXPECT_FALSE(engine::Scheduler::instance().isUpdateScheduled(first));
    EXPECT_TRUE(engine::Scheduler::instance().isUpdateScheduled(view.getTimer()));

    view.getGeneralView()->selectGeneral(7);
    EXPECT_EQ(garrison()->getGeneralId(), 0) << "the model's garrison waits for the server";
    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].army().generalid(), 7);
}

// The booster lifts the limit in the window at once, but the client's army gets it only through
// the server's answer. The saved army carries one piece of the booster, named by its item type.
TEST_F(DefenceWindow, ABoosterRaisesTheLimitAndGoesWithTheSavedGarrisonOnly) {
    ArmyDefenceView& view = open(garrison());
    BoostAddToArmy& slot = *view.getBoosterPanel()->getFirstBoost();
    // Pressing the slot opens its selection window; choosing an item closes it again, after which
    // the slot returns null for it.
    slot.pressSignal.emit();
    ASSERT_NE(slot.getSelectWindow(), nullptr);
    const auto& items = Client::sharedInstance()->getInventory()->getItems();
    ASSERT_TRUE(items.contains(77));
    EXPECT_TRUE(slot.isAllowedItem(*items.at(77)));
    slot.getSelectWindow()->itemSelected(77);
    EXPECT_GT(view.getCostLimit(), 1000);
    EXPECT_EQ(slot.getSelectWindow(), nullptr);
    EXPECT_TRUE(view.getActionButton()->isEnabled());
    step();
    slot.plusBoost();
    EXPECT_EQ(slot.getBoostCount(), 1) << "a second piece would raise the limit no further";
    shot("defence-window-booster");

    // An answer that changes nothing, so that only the window's own writing could reach the model.
    server().on([](sandbox::Realm&, const proto::ArmyEdit_in&, proto::ArmyEdit_out&) {});
    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].army().inventory_items_size(), 1);
    EXPECT_EQ(sent[0].army().inventory_items(0).item_type_id(), kBooster);
    EXPECT_EQ(sent[0].army().inventory_items(0).count(), 1);
    EXPECT_TRUE(garrison()->getInventoryMap().empty()) << "the model's garrison waits for the server";
}

/// The same, with a pikeman's price and the hall's limit at the end of `int64_t`, whose doubles lie past it; columns
/// and a reserve whose troops together are more than a count holds; and an order of more hours than milliseconds hold.
class DefenceWindowAtTheEnds : public DefenceWindow {
protected:
    static constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    static constexpr int32_t kMostTroops = std::numeric_limits<int32_t>::max();

    // `atTheEnds` is static because the base constructor calls it before the derived part of the
    // object exists.
    DefenceWindowAtTheEnds() : DefenceWindow(atTheEnds) {}

    static void atTheEnds(sandbox::Realm& realm) {
        go::VersionData& data = realm.world().data;
        for (go::KnowledgeType& knowledge : *data.mutable_knowledges()) {
            for (auto& step : *knowledge.mutable_levelsteps()) {
                if (knowledge.id() == 101) {
                    setStat(step, pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000, kMost);
                }
            }
        }
        for (go::BuildingType& type : *data.mutable_buildingtypes()) {
            for (auto& step : *type.mutable_levelsteps()) {
                if (type.id() == kHall) {
                    setStat(step, pb::statvalue::LIMIT_DEFENCE_ARMY_COST, kMost);
                }
            }
        }
        go::City& city = realm.city();
        // The reserve's first entry is the pikemen. With three full columns of them the table
        // would have to show 4 x 2 147 483 647, so its count must stop at the most that an int32_t
        // holds.
        city.mutable_reserve(0)->set_count(kMostTroops);
        pb::army::Army& garrison = *city.mutable_defencearmy();
        for (int index = 0; index < 3; ++index) {
            pb::army::Column& column = *garrison.mutable_columns(index);
            // Column 0 already has its pikemen from the base sample and they are reused; columns 1
            // and 2 are empty and get a new unit.
            auto& unit = column.unit_size() > 0 ? *column.mutable_unit(0) : *column.add_unit();
            unit.set_unittypeid(kPikeman);
            unit.set_count(kMostTroops);
            unit.set_level(1);
        }
        auto& crossbowmen = *garrison.mutable_columns(3)->add_unit();
        crossbowmen.set_unittypeid(kCrossbowman);
        crossbowmen.set_count(kMostTroops);
        crossbowmen.set_level(1);
        // Turned into milliseconds, this many hours would overflow int64_t 3'600'000 times over,
        // so the countdown has to cap the end of the order.
        garrison.mutable_defenceprice()->set_interval(kMost);
    }
};

// Each figure must stop at the end of its type and not wrap round to a negative one. The nearest
// double to 9 223 372 036 854 775 807 is one higher and no longer fits int64_t. Price and limit
// both end at the same value, so the price counts as within the limit.
TEST_F(DefenceWindowAtTheEnds, FiguresFromTheServerShowTheMostThatTheyHold) {
    ArmyDefenceView& view = open(garrison());
    const std::string most = "9 223 372 036 854 775 807";
    EXPECT_EQ(view.getTable()->getCellById(kPikeman)->getPrice(), kMost);
    EXPECT_EQ(view.getTable()->getCellById(kPikeman)->getCount(), kMostTroops) << "as many as a count holds";
    EXPECT_EQ(view.getGarrisonPrice(), kMost);
    EXPECT_EQ(text("priceLabel"), most);
    EXPECT_EQ(text("labelLimitValue"), most);
    EXPECT_TRUE(view.getActionButton()->isEnabled()) << "the most that the limit allows is within it";
    EXPECT_EQ(view.getActionButton()->title(), "Extend");
    EXPECT_THAT(text("pastTime"), testing::StartsWith("+d")) << "the order runs for ages";

    // The column of as many crossbowmen as a count holds, chosen: the slider stands at the end of its range.
    driver_.tap("column23/buttonSelect");
    driver_.advance(0.5f);
    EXPECT_EQ(view.getDefenceColumn(3)->getCount(), kMostTroops);

    // Emptied and filled anew: nothing of the limit is left for the new troops.
    driver_.tap("buttonDelete");
    tapUnit(kCrossbowman);
    // The pikemen alone use up the limit, so the share for the column is 0, yet a tapped type
    // still enters with one unit.
    EXPECT_EQ(view.getDefenceColumn(3)->getCount(), 1);
    EXPECT_EQ(text("priceLabel"), most);
    driver_.advance(1);
    // The title was "Extend" while the garrison was unchanged; with different troops in column 3
    // it is "Save".
    EXPECT_EQ(view.getActionButton()->title(), "Save");
}

// The city is made with no buildings added, so the twelve walls come from collectWalls itself,
// which gives each of them level 1. The checks take samples from the start, the middle and the end
// of the list.
TEST(CityDefenceWalls, AMissingWallTypeStandsAtLevelOne) {
    engine::Ref<City> city = engine::create<City>();
    const auto walls = CityStateArmyDefence::collectWalls(*city);
    ASSERT_EQ(walls.size(), 12u);
    EXPECT_EQ(walls[0].buildingtypeid(), 13889);
    EXPECT_EQ(walls[6].x(), 0);
    EXPECT_EQ(walls[11].y(), -26);
    for (const go::Building& wall : walls) {
        EXPECT_EQ(wall.level(), 1);
    }
}

}  // namespace
