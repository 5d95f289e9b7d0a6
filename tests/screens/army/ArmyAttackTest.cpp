/*
 * Drives the army attack window against a sandboxed server and checks both what the player reads
 * and the ArmyEdit_in orders that go out. A test first edits the server's realm, then calls
 * openMap(), because the client is to see the changed data from the start. It next opens the
 * window against a camp, a neighbour's city, a fortress or an expedition, fills columns through
 * the table and the count, and taps the action button. The helpers share one map and one selected
 * column, so the order of selecting, tapping and counting matters. Two smaller fixtures at the end
 * show single column and cannon tiles on their own, with a recording delegate in place of the
 * window.
 */
#include <limits>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "game.pb.h"
#include "morwick.pb.h"

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/inventory/Inventory.h"
#include "screens/army/ArmyResultAnimationCannon.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewCannon.h"
#include "screens/army/attack/ArmyViewColumnCell.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/map/MapStateTest.h"
#include "support/LevelStats.h"
#include "ui/widget/control/PlusMinusBar.h"
#include "ui/widget/window/SelectionTableWindow.h"

namespace {

constexpr int64_t kPikeman = 4993;  // infantry of the empires
constexpr int64_t kCrossbowman = 5008;
constexpr int64_t kBallistaTower = 22886;
constexpr int64_t kPikemanKnowledge = 101;
constexpr int64_t kCrossbowmanKnowledge = 102;
constexpr int64_t kTownHall = 1702;
constexpr int64_t kCampType = 910011;  // guarded by 10 pikemen and 20 crossbowmen
// Boosters of the sample: the banner raises the cost limit by a quarter, against players only; the horseshoes speed a
// march by half, against players and camps; the sack, against camps only, is of another conflict group.
constexpr int64_t kBanner = 43829101;
constexpr int64_t kHorseshoes = 43829102;
// This is the item that the tests' comments and messages call the sack; holdBoosters() puts it in
// the bag with id 3.
constexpr int64_t kPathfinderMap = 43829105;
// Must stay above the count that the cost limit of a level 6 hall lets go, or a test could not
// compose an army that is one pikeman too dear. The neighbour test asserts this before it relies
// on it.
constexpr int kManyPikemen = 100;

/// The attack window over the map, from a city at (100, 100) with a town hall of level 6.
class ArmyAttackTest : public MapStateTest {
protected:
    // Runs before a test's own changes to the realm, so a test can override what is set here; the
    // one about hall level 5 lowers the same building again.
    ArmyAttackTest() {
        server().with([](sandbox::Realm& realm) {
            realm.city().set_x(100);
            realm.city().set_y(100);
            for (auto& building : *realm.city().mutable_building()) {
                // The building with id 0 is the town hall. At level 6 an army may leave with empty
                // columns, which lets most tests fill just one; at level 5 the window would stop
                // them with an alert.
                if (building.id() == 0) {
                    building.set_level(6);
                }
            }
            // Makes march times easy to work out. From (100, 100) to a camp at (103, 104) the way
            // is 3 across and 4 down, so 5 positions in a straight line, and 5 x 64 s = 320 s,
            // which the window shows as 5m 20s.
            realm.world().data.mutable_globalconstants(0)->set_secondsacrossposition(64);
        });
    }

    // Goes the way of the game for camps: the jar holds just this target, the target is selected,
    // and the attack state gets its id before it is entered. The window is created by the state,
    // so it is fetched from there after the state change and a short tick. Before opening a second
    // one, a test puts the map back into Look.
    ArmyAttackView& openAt(const cm::Location& target) {
        setJar({target});
        map_->setSelectedObjectId(target.id());
        attackState().initCamp(armyAttack::attack, nullptr, target.id(), false);
        map_->setState(MapStateId::ArmyAttack);
        driver_.advance(0.1f);
        return *attackState().getAttackView();
    }

    MapStateArmyAttack& attackState() { return state<MapStateArmyAttack>(MapStateId::ArmyAttack); }

    // A missing node and a node that is not a label both end in a null cast. The placeholder then
    // makes the comparison fail with the label's name in the message, where a null access would
    // end the whole run.
    std::string text(const char* name) {
        auto* label = dynamic_cast<engine::Label*>(driver_.find(name));
        return label ? label->text() : std::string("(no label ") + name + ")";
    }

    /// A neighbour's city with the given army, as the guest city opens the window.
    ArmyAttackView& openPlayer(mclient::Army* army) {
        // Unlike openAt(), this builds the window by hand and hangs it on the map's screen centre
        // without entering the attack state. The target (12, 345) is fixed, and the coordinates
        // label and the sent order are checked against it.
        ArmyAttackView* view = ArmyAttackView::LOAD();
        view->setIgnoresAnchor(false);
        map_->getNodeScreenCenter()->addChild(view);
        view->setTargetPrefs(armyAttack::attack, 12, 345, "Neighbour", true, false, nullptr);
        view->setArmyForUser(army);
        driver_.advance(0.1f);
        return *view;
    }

    /// Puts `count` of a type into a column, as the player does with the table and the slider.
    void compose(ArmyAttackView& view, int column, int64_t typeId, int count) {
        view.selectColumn(*view.getAttackColumn(column));
        tapUnit(view, typeId);
        // Tapping a unit fills the selected column and moves the selection on to the next one.
        // Without selecting the column again, the count would go to its neighbour.
        view.selectColumn(*view.getAttackColumn(column));
        view.setCountForSelectedCell(count);
        driver_.advance(0.1f);
    }

    // The position decides where the tower shows: the window matches it with the defence points of
    // the city type, so the callers' coordinates are not arbitrary.
    static Building* tower(int x, int y, int level) {
        go::Building record;
        record.set_buildingtypeid(kBallistaTower);
        record.set_level(level);
        record.set_x(x);
        record.set_y(y);
        return Building::createGuest(record);
    }

    // Columns 0 to 2 cover three cases: 10 to 15 crossbowmen of level 2, two towers without
    // troops, and a column that exists but is empty. Column 3 is left out altogether, so that a
    // test can tell a lacking column, which stays fogged, from the others.
    static mclient::Army* neighbourArmy() {
        mclient::Army* army = mclient::Army::create(0);
        mclient::Column* first = mclient::Column::create(0);
        first->addChild(mclient::Unit::create(10, kCrossbowman, 2, 15));
        army->addChild(first);
        // A tower on the city's defence point 1, and one on a point whose id names no column.
        mclient::Column* second = mclient::Column::create(1);
        second->addChild(tower(82, 20, 2));
        second->addChild(tower(50, 50, 1));
        army->addChild(second);
        army->addChild(mclient::Column::create(2));
        return army;
    }

    /// Two banners, three horseshoes and a sack in the bag, as items 1 to 3.
    /// More pikemen in the reserve than a hall of level 6 lets go against a player.
    void holdManyPikemen() {
        // Changes the count of the pikemen already in the reserve and adds no entry, so it relies
        // on the sample city having some.
        server().with([](sandbox::Realm& realm) {
            for (pb::unit::Unit& unit : *realm.city().mutable_reserve()) {
                if (unit.unittypeid() == kPikeman) {
                    unit.set_count(kManyPikemen);
                }
            }
        });
    }

    // Empties the bag before filling it, so that the ids are known: 1 for the banners, 2 for the
    // horseshoes, 3 for the sack. The tests pass these ids, not the item types, to choose().
    void holdBoosters() {
        server().with([](sandbox::Realm& realm) {
            realm.user().clear_items();
            const std::pair<int64_t, int> held[] = {{kBanner, 2}, {kHorseshoes, 3}, {kPathfinderMap, 1}};
            for (const auto& [type, count] : held) {
                go::Item& item = *realm.user().add_items();
                // The item has already been added when the size is read, so the first one gets id
                // 1 and not 0.
                item.set_id(realm.user().items_size());
                item.set_itemtypeid(type);
                item.set_count(count);
            }
        });
    }

    // Searches depth first below the node and returns the first table met, or null if there is
    // none. The node itself is not tested, just its descendants.
    static engine::TableView* tableIn(engine::Node& node) {
        for (engine::Node* child : node.children()) {
            if (auto* table = dynamic_cast<engine::TableView*>(child)) {
                return table;
            }
            if (engine::TableView* found = tableIn(*child)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Taps the slot and, in its window, the item; returns whether the item was offered undimmed.
    bool choose(BoostAddToArmy& slot, int64_t itemId) {
        driver_.tap(slot);
        SelectionTableWindow* window = slot.getSelectWindow();
        // The slot may have opened no window, or one without a table; both end in the same test
        // failure instead of a null access.
        engine::TableView* table = window ? tableIn(*window) : nullptr;
        if (!table) {
            ADD_FAILURE() << "no booster window";
            return false;
        }
        for (size_t index = 0; index < table->dataSource()->numberOfCellsInTableView(table); ++index) {
            engine::TableCell* cell = table->cellAtIndex(index);
            // The table may hand back no cell for an index, so a null is skipped. Cells are told
            // apart by item id, since their order in the table is not part of what the tests
            // promise.
            if (cell && slot.getIdFromCell(cell) == itemId) {
                driver_.tap(*cell);
                driver_.advance(0.1f);
                // A dimmed item can be tapped but does not become the selection, so the result is
                // false without a test failure. The callers that expect this press back afterwards
                // to leave the booster window.
                return slot.getSelectedItemId() == itemId;
            }
        }
        // An item that is absent is a failure of its own. Otherwise a test that expects false for
        // a dimmed item would also pass when the item is not listed at all.
        ADD_FAILURE() << "item " << itemId << " is not offered";
        return false;
    }

    /// Taps send, without a general if the window asks, and returns the orders that went out.
    std::vector<proto::ArmyEdit_in> send() {
        driver_.tap("actionButton");
        // The question about a missing general is optional: it is answered with Yes if it appears,
        // and the order goes out directly if it does not. Alerts with other buttons are handled in
        // the tests themselves.
        if (driver_.shows("AlertBox")) {
            driver_.tap("AlertBox/Yes");
        }
        settle();
        return server().received<proto::ArmyEdit_in>();
    }

    /// The window against a fortress of type 7 with `provisions`, in a fight phase that has `fightLeftMs` to go.
    ArmyAttackView& openFortress(int64_t provisions, int64_t fightLeftMs) {
        // The three times are laid around the present: the fight began a minute ago, peace begins
        // after fightLeftMs, and the event finishes after twice that. With 60'000, for example,
        // peace is one minute away and the finish two. The model has to be updated before the
        // window is loaded and given its fortress.
        const int64_t now = ProcessCenter::now();
        pb::morwick::TotalMorwickInfo timetable;
        timetable.set_startfighttimems(now - 60'000);
        timetable.set_startpeacetimems(now + fightLeftMs);
        timetable.set_finishtimems(now + 2 * fightLeftMs);
        Client::sharedInstance()->getMorwickWorldModel()->updateWithTotalMorwickInfo(timetable);
        ArmyAttackView* view = ArmyAttackView::LOAD();
        view->setIgnoresAnchor(false);
        map_->getNodeScreenCenter()->addChild(view);
        view->setMorwickTypeId(7);
        view->setArmyForMorwick(nullptr, 7, 5, provisions);
        view->setTargetPrefs(armyAttack::attack, 12, 345, "Fortress", false, false, nullptr);
        driver_.advance(0.1f);
        return *view;
    }

    // Rows are found in the table's cell infos and tapped by the same index in the table view, so
    // the two must run in the same order. FAIL() returns from this function alone, so a caller
    // goes on after it, and it needs the return type to be void.
    void tapUnit(ArmyAttackView& view, int64_t typeId) {
        for (size_t index = 0; index < view.getTable()->getCellsInfos().size(); ++index) {
            if (view.getTable()->getCellsInfos()[index].getUnitType().id() == typeId) {
                driver_.tap(*view.getTable()->getTableView()->cellAtIndex(index));
                return;
            }
        }
        FAIL() << "no row of unit type " << typeId;
    }
};

TEST_F(ArmyAttackTest, ACampReadsItsMarchAndItsGuardsAndTheArmyLeavesWithItsColumns) {
    openMap();
    ArmyAttackView& view = openAt(mapTest::camp(103, 104, kCampType));
    EXPECT_EQ(text("ArmyAttackView/timeValueLabel"), "March: 5m 20s");
    EXPECT_EQ(text("ArmyAttackView/labelProgressCoordinates"), "X: 0103 Y: 0104");
    EXPECT_EQ(view.getEnemyColumn(0)->getUnitTypeID(), kPikeman);
    EXPECT_EQ(view.getEnemyColumn(1)->getUnitTypeID(), kCrossbowman);
    EXPECT_TRUE(view.getEnemyColumn(2)->isFogVisible()) << "a column that the camp lacks stays fogged";
    EXPECT_EQ(view.getEnemyColumnValues()[2], 0);
    EXPECT_EQ(view.getButtonMode(), ArmyAttackView::repeatNone);
    shot("army-attack-camp");

    tapUnit(view, kPikeman);
    EXPECT_EQ(view.getAttackColumn(1)->getUnitTypeID(), kPikeman) << "the second column is chosen at first";
    // Filling a column moves the selection on, so the next tap puts the crossbowmen into column 2
    // without selecting it. Helpers and tests that tap two units in a row build on this.
    EXPECT_EQ(view.getSelectedColumn(), view.getAttackColumn(2));
    tapUnit(view, kCrossbowman);
    EXPECT_EQ(view.getButtonMode(), ArmyAttackView::sendArmy);
    shot("army-attack-composed");

    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    const proto::ArmyEdit_in& edit = sent[0];
    // A newly composed army has no id of its own yet and goes out with -1.
    EXPECT_EQ(edit.army().id(), -1);
    // All four columns are sent, the empty ones too, and their ids equal their places. The pikemen
    // therefore stay in column 1 and do not slide into the empty column 0.
    ASSERT_EQ(edit.army().columns_size(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(edit.army().columns(index).id(), index);
    }
    ASSERT_EQ(edit.army().columns(1).unit_size(), 1);
    EXPECT_EQ(edit.army().columns(1).unit(0).unittypeid(), kPikeman);
    EXPECT_EQ(edit.army().columns(1).unit(0).level(), 1);
    EXPECT_EQ(edit.army().columns(0).unit_size(), 0);
    EXPECT_EQ(edit.intervalinhours(), 1);
    EXPECT_EQ(edit.diamonds(), 0);
    EXPECT_FALSE(edit.has_extid());
    EXPECT_EQ(edit.army().targetdata().attacktype(), cm::AT_RESOURCES);
    EXPECT_EQ(edit.army().targetdata().targettype(), cm::TT_CITY);
    // A camp goes out as a city target, and its type is what tells the two apart: for a player's
    // city this field is 0.
    EXPECT_EQ(edit.army().targetdata().towertypeid(), kCampType);
    EXPECT_EQ(edit.army().targetdata().wx(), 103);
    EXPECT_EQ(edit.army().targetdata().wy(), 104);
    // Sending also stores a record on the server; the repeat test shows a later window refilling
    // its columns from the last army.
    EXPECT_FALSE(server().received<proto::SetClientData_in>().empty());
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
}

TEST_F(ArmyAttackTest, ACampsGuardsGrowAndShrinkByTheWholeMultiplierFractionsIncluded) {
    server().with([](sandbox::Realm& realm) {
        for (go::TowerType& camp : *realm.world().data.mutable_towertype()) {
            if (camp.id() == kCampType) {
                // A spread of ten percent to each side of the count, so that 10 pikemen read as
                // 9-11.
                camp.set_armydelta(10);
            }
        }
    });
    openMap();
    // With the sample's acceleration of 1 and the default m of 1, the multiplier is twice the camp's own figures.
    struct Case {
        double vampire;
        const char* pikemen;  // of 10
    };
    // A multiplier past every count gives the most that a count holds, and the spread above it reads as that.
    for (const Case& test : {Case{0.75, "13-16"}, Case{0.25, "4-5"}, Case{1, "18-22"}, Case{0, "9-11"},
                             Case{1e300, "1932735232-2147483647"}}) {
        cm::Location camp = mapTest::camp(103, 104, kCampType);
        // The factor is doubled and applied before the spread, and fractions are dropped only at
        // the end. For 0.75: 10 x 1.5 = 15, less and plus 1.5 gives 13.5 and 16.5, shown as 13-16.
        // For 0.25: 5, then 4.5 and 5.5, shown as 4-5. A factor of 0 does not empty the camp but
        // leaves its 10 pikemen as they are.
        camp.set_vampirearmymx(test.vampire);
        ArmyAttackView& view = openAt(camp);
        // In the row of 1e300 the count stops at 2147483647, and its upper end cannot rise
        // further. The lower end is nine tenths of that, 1932735282, which reads 1932735232
        // because a float of this size moves in steps of 128.
        EXPECT_EQ(text("ArmyAttackView/enemyColumn0/labelCount"), test.pikemen) << "times " << test.vampire * 2;
        // The worth has to stay positive even for the huge multiplier, where an overflow could
        // turn it negative.
        EXPECT_GT(view.getEnemyColumnValues()[0], 0);
        // The window is taken away and the state left, so that the next round of the loop enters
        // the attack state anew with its own camp.
        attackState().getAttackView()->removeFromParent();
        map_->setState(MapStateId::Look);
        driver_.advance(0.1f);
    }
}

TEST_F(ArmyAttackTest, TheWayToTheBarracksWaitsWhileAColumnIsEdited) {
    // Five pikemen are all that is free.
    server().with([](sandbox::Realm& realm) {
        for (pb::unit::Unit& unit : *realm.city().mutable_reserve()) {
            // The other types are set to 0, so placing the five pikemen leaves nothing in the
            // reserve. That is the condition under which the window offers the way to the
            // barracks.
            unit.set_count(unit.unittypeid() == kPikeman ? 5 : 0);
        }
    });
    openMap();
    ArmyAttackView& view = openAt(mapTest::camp(103, 104, kCampType));
    compose(view, 1, kPikeman, 5);
    ASSERT_EQ(view.getAttackColumn(1)->getCount(), 5);
    // The reserve is already empty here, but the column is still selected and its slider open. The
    // editor takes precedence, and the barracks button has to wait until it closes.
    EXPECT_TRUE(driver_.shows("ArmyAttackView/countSlider"));
    EXPECT_TRUE(driver_.shows("ArmyAttackView/buttonDelete"));
    EXPECT_FALSE(driver_.shows("ArmyAttackView/buttonBarrack")) << "it would lie over the slider and its buttons";
    EXPECT_FALSE(driver_.shows("ArmyAttackView/labelNoArmy"));
    EXPECT_EQ(view.getButtonBack()->titleLabel()->fontName(), view.getButtonDelete()->titleLabel()->fontName())
        << "the editor's two buttons, side by side, read in one size";
    shot("army-attack-editing-without-reserve");

    // Back closes the editor and leaves the troops where they are, whereas delete would return
    // them to the reserve and so take away the reason for the barracks button.
    driver_.tap("ArmyAttackView/buttonBack");
    driver_.advance(0.1f);
    EXPECT_TRUE(driver_.shows("ArmyAttackView/buttonBarrack")) << "every troop stands in a column";
    EXPECT_FALSE(driver_.shows("ArmyAttackView/buttonDelete"));
    shot("army-attack-without-reserve");

    // Selecting the filled column opens the editor again, so the button has to go once more; it
    // follows the selection and not just the reserve.
    view.selectColumn(*view.getAttackColumn(1));
    driver_.advance(0.1f);
    EXPECT_FALSE(driver_.shows("ArmyAttackView/buttonBarrack"));
}

TEST_F(ArmyAttackTest, AColumnEmptiedByDeleteLooksLikeOneNeverFilled) {
    openMap();
    ArmyAttackView& view = openAt(mapTest::camp(103, 104, kCampType));
    // One check serves both columns: the never filled column 2 shows that the expectations
    // describe an untouched column, and column 1 is held to the same after its deletion.
    const auto looksEmpty = [&](int column) {
        const std::string path = "ArmyAttackView/attackColumn" + std::to_string(column) + "/";
        EXPECT_FALSE(driver_.shows(path + "layerLevel")) << "column " << column << " reads a level";
        EXPECT_FALSE(driver_.shows(path + "layerHelp")) << "column " << column << " shows a mark";
        EXPECT_EQ(view.getAttackColumn(column)->getCountText(), "") << "column " << column << " reads a count";
    };
    looksEmpty(2);
    compose(view, 1, kPikeman, 7);
    // Proves that the level and the count were on show before the deletion; without this the later
    // check could pass on a column that never showed them.
    ASSERT_TRUE(driver_.shows("ArmyAttackView/attackColumn1/layerLevel"));
    ASSERT_EQ(view.getAttackColumn(1)->getCountText(), "7");

    driver_.tap("ArmyAttackView/buttonDelete");
    driver_.advance(0.1f);
    EXPECT_TRUE(view.isArmyEmpty());
    looksEmpty(1);
    shot("army-attack-column-deleted");
}

TEST_F(ArmyAttackTest, ANeighboursColumnsShowTheirRangesAndTheCostLimitHoldsTheArmyBack) {
    holdManyPikemen();
    server().with([](sandbox::Realm& realm) {
        // The second tower of neighbourArmy() stands on this point. Its id 7 lies beyond the
        // column numbers 0 to 3, so the point gives the tower no place, and the window must cope
        // with that without dropping the tower's worth.
        go::DefencePoint& stray = *realm.world().data.mutable_citytypes(0)->add_defencepoints();
        stray.set_id(7);
        stray.mutable_p1()->set_x(50);
        stray.mutable_p1()->set_y(50);
    });
    openMap();
    ArmyAttackView& view = openPlayer(neighbourArmy());
    EXPECT_EQ(text("ArmyAttackView/enemyColumn0/labelCount"), "10-15");
    EXPECT_TRUE(view.getEnemyColumn(3)->isFogVisible()) << "a column that the army lacks stays fogged";
    EXPECT_EQ(view.getEnemyColumnValues()[3], 0);
    // The worth is summed over the buildings in the army's column, whether or not they have a
    // place on screen, so the tower on the stray point counts here.
    EXPECT_EQ(view.getEnemyColumnValues()[1], 1218 + 754) << "two towers, of levels 2 and 1";
    EXPECT_TRUE(view.getEnemyColumn(1)->getCannon(0)->hasBuilding());
    for (int column = 0; column < 4; ++column) {
        for (int place = 0; place < 3; ++place) {
            // Of the twelve places just one holds a tower. The one on the stray point must not
            // turn up in some other column or take the next place in this one.
            EXPECT_EQ(view.getEnemyColumn(column)->getCannon(place)->hasBuilding(), column == 1 && place == 0);
        }
    }
    EXPECT_EQ(text("ArmyAttackView/labelProgressCoordinates"), "X: 0012 Y: 0345");
    ASSERT_GT(view.getCostLimit(), 0);

    const int64_t price = view.getTable()->getCellById(kPikeman)->getPrice();
    // The division rounds down, so this is the largest count within the limit and one more is the
    // smallest above it. With a limit of 1000 and a price of 300, for instance, 3 would fit at 900
    // and 4 would cost 1200.
    const int fits = static_cast<int>(view.getCostLimit() / price);
    ASSERT_LT(fits, kManyPikemen) << "the city must have more pikemen than the limit lets go";
    compose(view, 1, kPikeman, fits + 1);
    EXPECT_EQ(view.getAttackColumn(1)->getCount(), fits + 1);
    EXPECT_FALSE(view.getActionButton()->isEnabled()) << "above the limit";
    shot("army-attack-neighbour");
    // compose() leaves column 1 selected, so the new count goes there. The button must come back
    // as soon as the cost is within the limit again.
    view.setCountForSelectedCell(fits);
    driver_.advance(0.1f);
    EXPECT_TRUE(view.getActionButton()->isEnabled());
    EXPECT_EQ(view.getArmyCost(), fits * price);
}

TEST_F(ArmyAttackTest, AColumnWorthMoreThanACountTakesAllThatMayGo) {
    // A crossbowman's price per hour just below the end of `int64_t`, as the static data may hold it, and a pikeman's
    // attack of 1: the column's worth in pikemen rounds, as a float, past the end.
    constexpr int64_t kNearMost = std::numeric_limits<int64_t>::max() - 1023;
    holdManyPikemen();
    server().with([](sandbox::Realm& realm) {
        auto& knowledges = *realm.world().data.mutable_knowledges();
        setStatAtEveryLevel(knowledges, kCrossbowmanKnowledge, pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000, kNearMost);
        setStatAtEveryLevel(knowledges, kPikemanKnowledge, pb::statvalue::ATTACK1000, 1);
    });
    openMap();
    mclient::Army* army = mclient::Army::create(0);
    mclient::Column* first = mclient::Column::create(0);
    // A single crossbowman, so that the column's worth equals the price itself and no
    // multiplication takes part.
    first->addChild(mclient::Unit::create(1, kCrossbowman, 2, 1));
    army->addChild(first);
    ArmyAttackView& view = openPlayer(army);
    // The price is 2^63 - 1024, which a double holds exactly, so it comes through unchanged. A
    // float has much coarser steps there and rounds it up to 2^63, one more than int64_t can hold.
    ASSERT_EQ(view.getEnemyColumnValues()[0], kNearMost);
    const int64_t available = view.getTable()->getCellById(kPikeman)->getCountAvailable();
    // More than one has to be free, or taking all of them would look the same as a fallback to a
    // single pikeman.
    ASSERT_GT(available, 1);
    ASSERT_EQ(view.getTable()->getCellById(kPikeman)->getPrice(), 1);
    view.selectColumn(*view.getAttackColumn(0));
    // No count is set after the tap, so the window proposes one from the worth of the enemy column
    // opposite and the pikeman's price of 1. C++ does not define the conversion of a float beyond
    // the integer's range, so the figure must be bounded by the troops at hand before it becomes a
    // count.
    tapUnit(view, kPikeman);
    driver_.advance(0.1f);
    EXPECT_EQ(view.getAttackColumn(0)->getCount(), available);
}

TEST_F(ArmyAttackTest, AColumnWorthMoreThanTheTypeIsWorthTheMost) {
    // A crossbowman's price per hour at the end of `int64_t`, whose double lies past it, times 15.
    server().with([](sandbox::Realm& realm) {
        setStatAtEveryLevel(*realm.world().data.mutable_knowledges(), kCrossbowmanKnowledge,
                            pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000, std::numeric_limits<int64_t>::max());
    });
    openMap();
    mclient::Army* army = neighbourArmy();
    // A wall behind troops worth the most adds nothing more.
    army->getColumn(0)->addChild(tower(82, 20, 2));
    ArmyAttackView& view = openPlayer(army);
    EXPECT_EQ(text("ArmyAttackView/enemyColumn0/labelCount"), "10-15");
    EXPECT_EQ(view.getEnemyColumnValues()[0], std::numeric_limits<int64_t>::max());
}

TEST_F(ArmyAttackTest, PricesAtTheEndOfTheirTypeCostTheMostAndHoldTheArmyBack) {
    // A pikeman's attack and bread prices at the end of `int64_t`, whose doubles lie past it.
    // And a town hall whose cost limit and gold store lie past it.
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    server().with([](sandbox::Realm& realm) {
        for (const auto stat : {pb::statvalue::ATTACK1000, pb::statvalue::UNIT_PRICE_BREAD}) {
            setStatAtEveryLevel(*realm.world().data.mutable_knowledges(), kPikemanKnowledge, stat, kMost);
        }
        for (const auto stat : {pb::statvalue::LIMIT_ATTACK_ARMY_COST, pb::statvalue::GOLD_CAPACITY}) {
            setStatAtEveryLevel(*realm.world().data.mutable_buildingtypes(), kTownHall, stat, kMost);
        }
    });
    openMap();
    const std::string most = "9 223 372 036 854 775 807";

    ArmyAttackView& camp = openAt(mapTest::camp(103, 104, kCampType));
    // The later sums are meaningful only if the price arrives at exactly the maximum, although its
    // double is 2^63.
    ASSERT_EQ(camp.getTable()->getCellById(kPikeman)->getPrice(), kMost);
    compose(camp, 1, kPikeman, 3);
    // The last digits matter: three times the maximum, wrapped around 64 bits, would be
    // 9223372036854775805, still positive and nearly the same. Just the full number shows that the
    // cost stopped at the end.
    EXPECT_EQ(text("ArmyAttackView/priceLabel"), most);
    EXPECT_FALSE(camp.getActionButton()->isEnabled());
    // Each window is removed before the next is opened, since the labels are looked up by name and
    // a window left behind could answer instead.
    camp.removeFromParent();
    map_->setState(MapStateId::Look);
    driver_.advance(0.1f);

    // An expedition shares its limit among the empty columns, after what the filled ones cost.
    ArmyAttackView* expedition = ArmyAttackView::LOAD();
    expedition->setIgnoresAnchor(false);
    map_->getNodeScreenCenter()->addChild(expedition);
    expedition->setArmyForExpedition(nullptr, 9401);
    expedition->setTargetPrefs(armyAttack::attack, 103, 104, "Ruins", false, false, nullptr);
    driver_.advance(0.1f);
    compose(*expedition, 1, kPikeman, 3);
    expedition->selectColumn(*expedition->getAttackColumn(2));
    // No count is typed here, so the window has to share out what remains. The three pikemen
    // already cost the maximum, which leaves 0 of the limit, and the proposal falls to the least
    // count of 1 and not to a negative one.
    tapUnit(*expedition, kCrossbowman);
    driver_.advance(0.1f);
    EXPECT_EQ(expedition->getAttackColumn(2)->getCount(), 1) << "nothing of the limit is left";
    expedition->removeFromParent();
    driver_.advance(0.1f);

    ArmyAttackView& fortress = openFortress(100'000, 600'000);
    compose(fortress, 1, kPikeman, 3);
    EXPECT_EQ(text("ArmyAttackView/priceLabel"), most);
    // Against a fortress the provisions are the bound: the cost is far above 100'000, which gives
    // the button a mode of its own besides disabling it.
    EXPECT_EQ(fortress.getButtonMode(), ArmyAttackView::sendOverResource);
    EXPECT_FALSE(fortress.getActionButton()->isEnabled());
    fortress.removeFromParent();
    driver_.advance(0.1f);

    // No army is composed here; the limit itself is the value that must stop at the maximum.
    openPlayer(neighbourArmy());
    EXPECT_EQ(text("ArmyAttackView/limitLabel"), most);
}

TEST_F(ArmyAttackTest, ACampsBoostersSpeedTheMarchAndGoWithTheArmyWhileTheOthersStayDimmed) {
    holdBoosters();
    openMap();
    ArmyAttackView& view = openAt(mapTest::camp(103, 104, kCampType));
    ASSERT_TRUE(driver_.shows("ArmyAttackView/boosterSelectionPanel"));
    BoostAddToArmy& first = *view.getBoosterPanel()->getFirstBoost();
    BoostAddToArmy& second = *view.getBoosterPanel()->getSecondBoost();
    EXPECT_FALSE(choose(first, 1)) << "the banner serves against players only";
    // Leaves the booster window, which the refused tap did not close, so that the slot can be
    // tapped again.
    driver_.back();
    EXPECT_TRUE(choose(first, 2));
    // The horseshoes divide the time by 1.5: 320 s become 213 s, which is 3m 33s.
    EXPECT_EQ(text("ArmyAttackView/timeValueLabel"), "March: 3m 33s") << "half as fast again";
    // Three pairs are in the bag, so it is not the stock that holds the count at 1.
    first.plusBoost();
    EXPECT_EQ(first.getBoostCount(), 1) << "a second pair would hasten nothing more";
    // The sack goes into the second slot beside the horseshoes because the two belong to different
    // conflict groups.
    EXPECT_TRUE(choose(second, 3));
    EXPECT_FALSE(driver_.shows("ArmyAttackView/limitLabel")) << "a camp has no cost limit";
    shot("army-attack-boosters");

    tapUnit(view, kPikeman);
    tapUnit(view, kCrossbowman);
    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    const auto& carried = sent[0].army().inventory_items();
    ASSERT_EQ(carried.size(), 2);
    // The items travel in the order of the slots, the first slot's before the second's.
    EXPECT_EQ(carried[0].item_type_id(), kHorseshoes);
    EXPECT_EQ(carried[0].count(), 1);
    EXPECT_EQ(carried[1].item_type_id(), kPathfinderMap);
    EXPECT_EQ(carried[1].count(), 1);
}

TEST_F(ArmyAttackTest, APlayersBoosterRaisesTheLimitSoThatTheArmyMayGoAndAGoneOneCarriesNothing) {
    holdManyPikemen();
    holdBoosters();
    openMap();
    ArmyAttackView& view = openPlayer(neighbourArmy());
    const int64_t limit = view.getCostLimit();
    const int64_t price = view.getTable()->getCellById(kPikeman)->getPrice();
    // One pikeman more than fits, so the army is above the limit by at most one price. The
    // banner's quarter covers that as long as a pikeman costs no more than a quarter of the limit.
    const int over = static_cast<int>(limit / price) + 1;
    compose(view, 1, kPikeman, over);
    ASSERT_FALSE(view.getActionButton()->isEnabled());

    BoostAddToArmy& first = *view.getBoosterPanel()->getFirstBoost();
    EXPECT_FALSE(choose(first, 3)) << "the sack serves against camps only";
    driver_.back();
    EXPECT_TRUE(choose(first, 1));
    // The raise is computed in whole numbers, with the quarter rounded down, and is added to the
    // limit read before the booster was chosen.
    EXPECT_EQ(view.getCostLimit(), limit + limit / 4);
    EXPECT_TRUE(view.getActionButton()->isEnabled()) << "the banner's quarter lets the army go";

    // The banners leave the bag while the window is open: the slot holds nothing to send.
    go::Item banners;
    banners.set_id(1);
    banners.set_itemtypeid(kBanner);
    // Takes the banners away behind the window's back. The slot has to notice by itself, as
    // nothing in the test touches it before the next check.
    Client::sharedInstance()->getInventory()->removeInventoryItem(banners, false);
    EXPECT_EQ(first.getBoostTypeId(), 0);
    // Without the banner the old limit holds again and the composed army would be too dear. One
    // pikeman is within it, so the order can go out and show that it carries no item.
    view.setCountForSelectedCell(1);
    const std::vector<proto::ArmyEdit_in> sent = send();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].army().inventory_items_size(), 0);
}

TEST_F(ArmyAttackTest, AFortressArmyConfirmedAfterItsTimingAlertCarriesItsBoosters) {
    holdBoosters();
    openMap();
    // The fight phase ends before the army could arrive.
    ArmyAttackView* view = &openFortress(100'000, 60'000);
    // Guards the setting: the timing alert belongs to the fight phase, and the timetable puts the
    // present between the start a minute ago and the peace a minute ahead.
    ASSERT_EQ(Client::sharedInstance()->getMorwickWorldModel()->getPhase(), MorwickWorldModel::FIGHT);
    EXPECT_EQ(text("ArmyAttackView/limitLabel"), "100 000") << "the provisions hold the army back";
    ASSERT_TRUE(choose(*view->getBoosterPanel()->getFirstBoost(), 2));
    EXPECT_TRUE(driver_.shows("ArmyAttackView/limitLabel")) << "a booster takes nothing off the provisions";
    EXPECT_TRUE(driver_.shows("ArmyAttackView/limitCaption"));
    compose(*view, 1, kPikeman, 3);
    driver_.tap("actionButton");
    ASSERT_TRUE(driver_.shows("AlertBox"));
    // The alert has to hold the order back completely; nothing may reach the server until the
    // player confirms.
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
    // This alert's button is named Attack and not Yes, so send() does not serve here. The order is
    // sent from the alert's answer, by another path than a direct tap, and must still pick up the
    // chosen booster.
    driver_.tap("AlertBox/Attack");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].army().inventory_items_size(), 1);
    EXPECT_EQ(sent[0].army().inventory_items(0).item_type_id(), kHorseshoes);
    EXPECT_EQ(sent[0].army().targetdata().targettype(), cm::TT_MORWICK);
}

TEST_F(ArmyAttackTest, ACaptureOfACitySendsACaptureAttack) {
    openMap();
    ArmyAttackView& view = openPlayer(neighbourArmy());
    // openPlayer() has set up a plain attack; setting the target again turns the open window into
    // a capture, with the same place and name.
    view.setTargetPrefs(armyAttack::captureCity, 12, 345, "Neighbour", true, false, nullptr);
    driver_.advance(0.1f);
    EXPECT_TRUE(driver_.shows("ArmyAttackView/Capture the city"));
    compose(view, 1, kPikeman, 3);
    const std::vector<proto::ArmyEdit_in> sent = send();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].army().targetdata().attacktype(), cm::AT_CAPTURE);
    EXPECT_EQ(sent[0].army().targetdata().towertypeid(), 0) << "a player's city has no camp type";
    EXPECT_EQ(sent[0].army().targetdata().wx(), 12);
    EXPECT_EQ(sent[0].army().targetdata().wy(), 345);
}

TEST_F(ArmyAttackTest, SlidingBackUnderAUnitMaximumBringsTheSendButtonBack) {
    server().with([](sandbox::Realm& realm) {
        for (auto& type : *realm.world().data.mutable_unittypes()) {
            if (type.id() == kPikeman) {
                // The maximum holds for the whole army, not for one column: two columns of 6 are
                // each below 10 but together break it.
                type.set_maxcountinarmy(10);
            }
        }
    });
    openMap();
    ArmyAttackView& view = openAt(mapTest::camp(103, 104, kCampType));
    compose(view, 1, kPikeman, 6);
    compose(view, 2, kPikeman, 6);
    EXPECT_EQ(view.getButtonMode(), ArmyAttackView::sendBlocked) << "12 pikemen, 10 at most";
    // Column 2 is still selected, so the army becomes 6 + 4 = 10, exactly the maximum, which is
    // allowed. The blocked mode must give way to sending at once, without another tap on a column.
    view.setCountForSelectedCell(4);
    driver_.advance(0.1f);
    EXPECT_EQ(view.getButtonMode(), ArmyAttackView::sendArmy);
    EXPECT_TRUE(view.getActionButton()->isVisible());
    EXPECT_TRUE(view.getActionButton()->isEnabled());
}

TEST_F(ArmyAttackTest, APaymentWhileComposingKeepsTheColumnsOnLiveRowsAndTheLabelsInPlace) {
    openMap();
    ArmyAttackView& view = openAt(mapTest::camp(103, 104, kCampType));
    compose(view, 1, kPikeman, 5);
    // Remembered before the payment, to show that refreshing the window does not lay out its
    // labels a second time and shift them.
    const float timeY = driver_.find("ArmyAttackView/timeValueLabel")->position().y;
    proto::ConfirmPayment_out payment;
    payment.set_code(cm::OK);
    // The server sends this unasked. The window answers by building its table anew, while a column
    // already holds troops of one of the old rows.
    server().push(proto::ConfirmPayment, payment);
    settle();
    driver_.advance(0.1f);

    ArmyViewColumnCell2& column = *view.getAttackColumn(1);
    EXPECT_EQ(column.getUnitTypeID(), kPikeman);
    EXPECT_EQ(column.getCount(), 5);
    // The column keeps a pointer to its table row. It must follow to the new row, or it would
    // refer to one that the table has given up.
    EXPECT_EQ(column.getArmyCellInfo(), view.getTable()->getCellById(kPikeman)) << "bound to the new row";
    // The new row must take off the troops that already stand in a column: 20 pikemen at home less
    // the 5 composed.
    EXPECT_EQ(view.getTable()->getCellById(kPikeman)->getCountAvailable(), 15);
    EXPECT_EQ(driver_.find("ArmyAttackView/timeValueLabel")->position().y, timeY);
}

TEST_F(ArmyAttackTest, AtHallFiveAnEmptyColumnStopsTheAttackAndARefusedArmyStaysHome) {
    server().with([](sandbox::Realm& realm) {
        for (auto& building : *realm.city().mutable_building()) {
            if (building.id() == 0) {
                building.set_level(5);
            }
        }
    });
    openMap();
    ArmyAttackView& view = openAt(mapTest::camp(103, 104, kCampType));
    compose(view, 1, kPikeman, 2);
    driver_.tap("actionButton");
    // The columns that it names are those that the player sees: the three right of the first.
    EXPECT_TRUE(
        driver_.shows("AlertBox/Until your town hall reaches level 6, an attack needs troops in each of the "
                      "three columns on the right; the first may stay empty."));
    // The alert speaks of columns on the right, so the test also checks that the indices run from
    // left to right on screen; then columns 1 to 3 are the ones it means and column 0 is the
    // first.
    EXPECT_LT(view.getAttackColumn(0)->position().x, view.getAttackColumn(1)->position().x);
    EXPECT_LT(view.getAttackColumn(1)->position().x, view.getAttackColumn(2)->position().x);
    EXPECT_LT(view.getAttackColumn(2)->position().x, view.getAttackColumn(3)->position().x);
    shot("army-attack-few-columns");
    driver_.tap("AlertBox/OK");
    settle();
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());

    // Column 0 stays empty on purpose, to show that the three others are enough at this level.
    compose(view, 2, kCrossbowman, 2);
    compose(view, 3, kPikeman, 2);
    server().refuse(proto::ArmyEdit, cm::MAX_ARMY);
    driver_.tap("actionButton");
    settle();
    // One order in all: the alert let none through, and the refused one is not sent again.
    EXPECT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u);
    // Four pikemen and two crossbowmen were in the refused army. The city must still count all of
    // them, since no army left.
    EXPECT_EQ(Client::sharedInstance()->getCurCity()->UnitByID(kPikeman)->getCount(), 20);
    EXPECT_EQ(Client::sharedInstance()->getCurCity()->UnitByID(kCrossbowman)->getCount(), 10);
}

TEST_F(ArmyAttackTest, RepeatRefillsTheLastArmyAndTellsWhenTroopsAreMissing) {
    openMap();
    // The window asks for the stored record as it opens; on a slow line the answer comes after the army has gone.
    server().withhold(proto::GetClientData);
    ArmyAttackView& first = openAt(mapTest::camp(103, 104, kCampType));
    compose(first, 1, kPikeman, 7);
    driver_.tap("actionButton");
    settle();
    // The answer that arrives now dates from before the army was sent. It must not replace the
    // newer record of the 7 pikemen, or the next window would have nothing to repeat.
    server().release();
    settle();

    ArmyAttackView& again = openAt(mapTest::camp(103, 104, kCampType));
    EXPECT_EQ(again.getButtonMode(), ArmyAttackView::repeatArmy);
    driver_.tap("repeatButton");
    EXPECT_EQ(again.getAttackColumn(1)->getUnitTypeID(), kPikeman);
    EXPECT_EQ(again.getAttackColumn(1)->getCount(), 7);
    EXPECT_EQ(again.getButtonMode(), ArmyAttackView::sendArmy);

    // Some of the pikemen have fallen since.
    Client::sharedInstance()->getCurCity()->UnitByID(kPikeman)->setCount(5);
    map_->setState(MapStateId::Look);
    ArmyAttackView& shortOf = openAt(mapTest::camp(103, 104, kCampType));
    // The record asks for 7 pikemen and 5 are left. The refill is all or nothing: the column is
    // not filled with the 5 but stays empty, and repeating is no longer offered.
    driver_.tap("repeatButton");
    EXPECT_TRUE(driver_.shows("AlertBox/Some troops of your last army are no longer at home. Compose the army again."));
    EXPECT_TRUE(shortOf.isArmyEmpty());
    EXPECT_FALSE(driver_.shows("ArmyAttackView/attackColumn1/layerLevel")) << "the refused column reads a level";
    EXPECT_EQ(shortOf.getAttackColumn(1)->getCountText(), "");
    EXPECT_EQ(shortOf.getButtonMode(), ArmyAttackView::repeatNone);
}

}  // namespace

namespace {

class GuestColumnTest : public ViewTest {};

TEST_F(GuestColumnTest, AScoutedColumnShowsARangeAndAnEmptyOneItsPlace) {
    ArmyViewColumnCell* tile = show(ArmyViewColumnCell::load());
    tile->setPosition({200, 200});
    const engine::Ref<mclient::Unit> unit = mclient::Unit::create(10, kPikeman, 3, 15);
    tile->setUnit(unit, true);
    tile->hideUnique();
    tile->showQuestion(false);
    tile->showFog(false);
    // Hiding the level does not blank the label: it reads a question mark in place of the unit's
    // level 3.
    tile->hideLevel();
    tile->setDeltaCount(10, 15);
    tile->showLocker(false);
    EXPECT_EQ(tile->getCellId(), kPikeman);
    EXPECT_EQ(dynamic_cast<engine::Label*>(driver_.find("ArmyViewColumnCell/levelLabel"))->text(), "?");
    EXPECT_EQ(dynamic_cast<engine::Label*>(driver_.find("ArmyViewColumnCell/labelCount"))->text(), "from 10\nto 15");
    // When both ends are equal the range shrinks to the bare number.
    tile->setDeltaCount(5, 5);
    EXPECT_EQ(dynamic_cast<engine::Label*>(driver_.find("ArmyViewColumnCell/labelCount"))->text(), "5");

    // This tile counts its places from 1 to 3, whereas ArmyViewColumnCell2 counts from 0 to 2. The
    // calls with 0 and 4 are ignored: they leave the places at either end at level 0, and asking
    // for place 4 gives null.
    tile->setCannon(2, kBallistaTower, 4);
    EXPECT_EQ(tile->getCannon(2)->getLevel(), 4);
    tile->setCannon(0, kBallistaTower, 4);
    tile->setCannon(4, kBallistaTower, 4);
    EXPECT_EQ(tile->getCannon(1)->getLevel(), 0);
    EXPECT_EQ(tile->getCannon(3)->getLevel(), 0);
    EXPECT_EQ(tile->getCannon(4), nullptr);

    tile->removeCell();
    EXPECT_EQ(tile->getCellId(), ArmyViewColumnCell::kEmpty);
    EXPECT_EQ(tile->getCount(), 0);
    // Removing twice must do no harm; the second call finds no unit and leaves the tile as it is.
    tile->removeCell();
    EXPECT_EQ(tile->getCellId(), ArmyViewColumnCell::kEmpty) << "an empty tile stays empty";
}

}  // namespace

namespace {

/// What a column tile tells its window.
struct Window : ArmyDelegate {
    void onColumnPriceChanged() override { ++priceChanges; }
    void setCountForSelectedCell(int count) override { typed = count; }
    void selectColumn(ArmyViewColumnCell2&) override { ++selections; }
    int priceChanges = 0;
    // Starts at -1, a count that no typed text here gives, so that a call which never came is not
    // mistaken for a typed 0.
    int typed = -1;
    int selections = 0;
};

class ColumnTileTest : public ViewTest {};

TEST_F(ColumnTileTest, ATileTellsItsWindowOfNewCountsAndTypedOnesAndItsCannonsKeepTheirBounds) {
    ArmyViewColumnCell2* tile = show(ArmyViewColumnCell2::load());
    tile->setPosition({200, 200});
    Window window;
    tile->setArmyDelegate(&window);
    tile->setUnit(kPikeman, 5, -1, false);
    // Setting the unit may already report a price change, so the later checks count from here and
    // not from zero.
    const int afterUnit = window.priceChanges;
    tile->setCount(5);
    EXPECT_EQ(window.priceChanges, afterUnit) << "the same count tells nothing";
    tile->setCount(8);
    EXPECT_EQ(window.priceChanges, afterUnit + 1);
    EXPECT_EQ(tile->getEditBox()->text(), "8");

    const struct {
        const char* typed;
        int count;
    } kTyped[] = {{"12abc", 12}, {"", 0}, {"7", 7}};
    for (const auto& each : kTyped) {
        // Calls the edit box's handler directly, as typing would. The leading digits count and the
        // rest is dropped, so "12abc" gives 12, and an empty box gives 0.
        tile->editBoxTextChanged(tile->getEditBox(), each.typed);
        EXPECT_EQ(window.typed, each.count) << each.typed;
    }

    go::Building tower;
    tower.set_buildingtypeid(kBallistaTower);
    tower.set_level(1);
    // Places run from 0 to 2. The calls just outside, -1 and 3, must change nothing, neither
    // reaching beyond the cannons nor landing on the nearest one.
    tile->setCannon(-1, tower, true);
    tile->setCannon(3, tower, true);
    tile->setCannon(2, tower, true);
    EXPECT_TRUE(tile->getCannon(2)->hasBuilding());
    EXPECT_TRUE(tile->getCannon(2)->isHealthBarVisible());
    EXPECT_FALSE(tile->getCannon(0)->hasBuilding());
    EXPECT_EQ(tile->getCannon(3), nullptr);
    tile->setCannonDeath(2);
    EXPECT_TRUE(tile->getCannon(2)->isDeathVisible());
    EXPECT_FALSE(tile->getCannon(2)->hasBuilding()) << "a fallen tower shows only the overlay";
    // The window is a local of this test while the tile belongs to the scene and lives on. Without
    // this line the tile would keep a pointer to an object that is gone.
    tile->setArmyDelegate(nullptr);
}

TEST_F(ColumnTileTest, ACannonsHealthBarIsClampedAndHidesWhenNearlyEmpty) {
    ArmyViewCannon* cannon = show(ArmyViewCannon::load());
    cannon->setPosition({200, 200});
    cannon->setHealthBarVisible(true);
    // Measured before any health is set, so that it is the bar's full width, against which the
    // other widths are reckoned.
    const float full =
        dynamic_cast<engine::Node*>(driver_.find("ArmyViewCannon/layerHealthValue"))->contentSize().width;
    const struct {
        float health;
        float width;
        bool shown;
    } kCases[] = {{1.5f, full, true}, {0.5f, full / 2, true}, {0.005f, 0.005f * full, false}, {-0.2f, 0, false}};
    for (const auto& each : kCases) {
        // A nearly empty value hides the bar, so it is switched on again for each case; otherwise
        // a hidden bar could be left over from the case before.
        cannon->setHealthBarVisible(true);
        cannon->setHealth(each.health);
        engine::Node* bar = driver_.find("ArmyViewCannon/layerHealthValue");
        // A hidden bar is not found, so null here means hidden. The widths are compared just for
        // the bars that show: 1.5 is held to the full width and 0.5 gives half of it.
        EXPECT_EQ(bar != nullptr, each.shown) << each.health;
        if (bar) {
            EXPECT_FLOAT_EQ(bar->contentSize().width, each.width) << each.health;
        }
    }
    // The last case has left the bar at width 0. If clear() did not restore the full width, half
    // health would be taken from nothing and the bar would stay empty.
    cannon->clear();
    cannon->setHealthBarVisible(true);
    cannon->setHealth(0.5f);
    EXPECT_FLOAT_EQ(driver_.find("ArmyViewCannon/layerHealthValue")->contentSize().width, full / 2)
        << "after clear the bar starts from its full width";
}

}  // namespace
