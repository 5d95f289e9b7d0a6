/*
 * Builds the army screen's pieces (the unit slot, the table of own units, the unit tiles and the
 * unit info window) and checks what they show for a small sample country. The fixture loads that
 * country into the shared client before a test body runs, and unit types come from the shared
 * static data. A test then feeds a view through its setters or taps it through the driver. The
 * result is read back through getters, or through layout nodes looked up by name. Tables add a
 * step: models or tiles go in first, and updateTable has to run before the tests read cells by
 * index.
 */
#include "fight.pb.h"
#include "static.pb.h"
#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyResultAnimationCannon.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/PostViewLetterCellFightTable.h"
#include "screens/army/PostViewUnitCell.h"
#include "screens/army/UnitInfoView.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// The sample world's troops.
constexpr int64_t kPikeman = 4993;      // infantry of the empires
constexpr int64_t kCrossbowman = 5008;  // archers of the empires
constexpr int64_t kKnight = 5007;       // cavalry of the empires
constexpr int64_t kBerserker = 4920;    // infantry of the barbarians
constexpr int64_t kPyromancer = 4986;   // archers of the wizards

// The city holds 40 pikemen of level 3 and 12 crossbowmen of level 1, and no knights. The info
// window tests rest on this: they expect level 3 for pikemen without passing a level, and no stats
// for knights.
constexpr const char* kCountry = R"(
    cities { id: 7 reserve { unitTypeId: 4993 count: 40 level: 3 } reserve { unitTypeId: 5008 count: 12 level: 1 } }
    knowledges { id: 101 level: 3 } knowledges { id: 102 level: 1 } knowledges { id: 103 level: 2 })";

class ArmyPieces : public ViewTest {
protected:
    // The country is set before a derived fixture or a test body creates its views, so a view that
    // asks the client for the city's troops finds them.
    ArmyPieces() { Client::sharedInstance()->initCountry(message<go::Country>(kCountry)); }

    // The id must be in the static data, because the lookup's result is dereferenced at once.
    // Tests of unknown types pass the bare number 999999 to the view instead.
    static const pb::unit::UnitType& unitType(int64_t id) {
        return *StaticData::find(StaticData::current().getUnitTypes(), id);
    }
    // Searches depth first: a child is compared before its own descendants, and the first match
    // wins. The parent itself is not compared, and the result is null when no node below it has
    // the name.
    static engine::Node* named(engine::Node& parent, const std::string& name) {
        for (engine::Node* child : parent.children()) {
            if (child->name() == name) {
                return child;
            }
            if (engine::Node* found = named(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    // A node that is missing or is no label gives a marker text instead of a crash, so the failed
    // comparison prints which name was not found.
    static std::string text(engine::Node& parent, const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(named(parent, name));
        return label ? label->text() : "(no label " + name + ")";
    }
    // A missing node counts as not shown, so a false result means either hidden or absent from the
    // layout.
    static bool shows(engine::Node& parent, const std::string& name) {
        engine::Node* node = named(parent, name);
        return node && node->isVisible();
    }
    /// The picture after one frame, which builds what was added.
    void look(const std::string& name) {
        step();
        shot(name);
    }
    // Counts direct children of the scene only. Each cast adds 0 or 1, so a window nested inside
    // another node would not be counted.
    int openInfoWindows() {
        int count = 0;
        for (engine::Node* child : scene_->children()) {
            count += dynamic_cast<AdvancedWindow*>(child) != nullptr;
        }
        return count;
    }
};

TEST_F(ArmyPieces, ASlotShowsAStackAndEmptiesAtCountZero) {
    ArmyViewUnit* slot = show(ArmyViewUnit::load());
    slot->setPosition({200, 200});
    EXPECT_TRUE(slot->isEmpty());

    slot->setUnit(kPikeman, 25, 2, false);
    slot->setLevel(3);
    EXPECT_EQ(slot->getUnitTypeID(), kPikeman);
    EXPECT_EQ(slot->getColumnId(), 2);
    EXPECT_EQ(text(*slot, "labelCount"), "25");
    EXPECT_EQ(text(*slot, "labelLevel"), "3 lvl");
    EXPECT_TRUE(shows(*slot, "layerFull"));
    slot->doSelect();
    EXPECT_TRUE(shows(*slot, "layerEmptySelectedFull"));
    EXPECT_FALSE(shows(*slot, "layerEmptySelectedEmpty"));
    look("army-slot");

    // A range changes the label alone: the text reads 10-15 while getCount still gives the 25 from
    // setUnit. Two equal bounds shrink to a single number, so 4 and 4 read as 4.
    slot->setCount(10, 15);
    EXPECT_EQ(text(*slot, "labelCount"), "10-15");
    EXPECT_EQ(slot->getCount(), 25);
    slot->setCount(4, 4);
    EXPECT_EQ(text(*slot, "labelCount"), "4");

    // The slot still holds 25 pikemen here, so this shows that a count of zero removes the earlier
    // stack as well as refusing the new one.
    slot->setUnit(unitType(kKnight), 0, true, 1, false);
    EXPECT_TRUE(slot->isEmpty()) << "a stack of none is no stack";
    EXPECT_EQ(slot->getUnitType(), nullptr);

    slot->setUnit(999999, 5, 1, false);
    EXPECT_TRUE(slot->isEmpty()) << "an unknown type changes nothing";
}

TEST_F(ArmyPieces, AFoggedOrFallenSlotIsNotEmptyButHasNoUnit) {
    ArmyViewUnit* slot = show(ArmyViewUnit::load());
    // The unit is set before the fog, so there is something to hide: getCount then answers -1
    // instead of 25, and the type is null although the slot does not count as empty.
    slot->setUnit(kPikeman, 25, 0, true);
    slot->setLevel(2);
    slot->setIsFog(true);
    EXPECT_FALSE(slot->isEmpty());
    EXPECT_EQ(slot->getUnitType(), nullptr);
    EXPECT_EQ(slot->getCount(), -1);
    EXPECT_FALSE(shows(*slot, "labelCount"));
    EXPECT_FALSE(shows(*slot, "layerLevel"));
    EXPECT_FALSE(slot->isInfoIconVisible());

    // The fog goes first, so that the fallen state alone has to keep the slot from counting as
    // empty.
    slot->setIsFog(false);
    slot->setDeathVisible(true);
    EXPECT_FALSE(slot->isEmpty());
    EXPECT_TRUE(slot->isDeathVisible());
}

TEST_F(ArmyPieces, AFightColumnShowsItsLastPackThatIsNoCannon) {
    ArmyViewUnit* slot = show(ArmyViewUnit::load());
    // The first line holds 7 pikemen and a cannon, the second 9 crossbowmen of level 4. The slot
    // has room for one stack, and the walk over both lines ends at the crossbowmen, so the pikemen
    // are passed over.
    slot->setUnit(message<pb::fight::FightColumn>(R"(
        lines { packs { typeId: 4993 count: 7 level: 2 } packs { typeId: 12974 count: 1 isCannon: true } }
        lines { packs { typeId: 5008 count: 9 level: 4 } })"));
    EXPECT_EQ(slot->getUnitTypeID(), kCrossbowman);
    EXPECT_EQ(slot->getCount(), 9);
    EXPECT_EQ(slot->getUnitLevel(), 4);
}

// Two comparisons make up the mark, one of classes and one of fractions, and they can cancel out.
// A berserker against a crossbowman loses by class and wins by fraction, which gives parity.
// Against a pikeman the classes are equal, so the fraction decides.
TEST_F(ArmyPieces, MarksCompareClassesAndFractions) {
    struct Case {
        int64_t own;
        int64_t enemy;
        std::string mark;
    };
    const Case cases[] = {
        {kCrossbowman, kPikeman, "superiority"},  // archers beat infantry, both of the empires
        {kPikeman, kCrossbowman, "inferiority"},
        {kPikeman, kPikeman, "parity"},
        {kCrossbowman, kKnight, "inferiority"},    // cavalry beats archers
        {kBerserker, kPikeman, "superiority"},     // barbarians beat the empires
        {kBerserker, kCrossbowman, "parity"},      // archers beat infantry, barbarians beat the empires
        {kBerserker, kPyromancer, "inferiority"},  // and the wizards beat the barbarians
        {kPikeman, 999999, "unknown"},
    };
    ArmyViewUnit* slot = show(ArmyViewUnit::load());
    // One slot serves for the whole list, so each pair must also replace the mark that the pair
    // before it left behind.
    for (const Case& test : cases) {
        slot->setUnit(test.own, 5, 0, false);
        slot->setEnemyUnit(test.enemy);
        EXPECT_EQ(slot->shownMark(), test.mark) << test.own << " against " << test.enemy;
    }
    // Zero means that there is no enemy and removes the mark, unlike an id without a known type,
    // which gives the mark "unknown".
    slot->setEnemyUnit(0);
    EXPECT_EQ(slot->shownMark(), "");
    // With no unit of its own the slot has nothing to compare, so naming an enemy must not bring
    // up the help icon.
    slot->clear();
    slot->setEnemyUnit(kPikeman);
    EXPECT_FALSE(slot->isHelpIconVisible());
}

TEST_F(ArmyPieces, TheInfoButtonDescribesTheSlotsUnit) {
    ArmyViewUnit* slot = show(ArmyViewUnit::load());
    slot->setPosition({300, 300});
    slot->setButtonsTouchPriority(kFirstTouchPriority + 200);
    slot->setUnit(kPikeman, 5, 0, false);
    slot->setLevel(3);
    // The tap runs the whole way from the button to the window. The level 3 expected below is both
    // the level given to the slot and that of the city's pikemen.
    driver_.tap("buttonInfo");
    ASSERT_EQ(openInfoWindows(), 1);
    EXPECT_TRUE(driver_.shows("Pikeman"));
    EXPECT_EQ(text(*driver_.find("UnitInfoView"), "labelLevel"), "3");
}

class UnitTable : public ArmyPieces {
protected:
    // The width is six times scaled(63), while the tests add at most three cells.
    UnitTable() {
        table_ = show(engine::create<ArmyViewTable>());
        table_->setContentSize({scaled(63) * 6, scaled(70)});
        table_->setPosition({100, 100});
    }
    // Gives null when the table returns no cell for the index or a cell of another type, since the
    // cast passes a null pointer through.
    ArmyViewTableCell* cell(size_t index) {
        return dynamic_cast<ArmyViewTableCell*>(table_->getTableView()->cellAtIndex(index));
    }

    ArmyViewTable* table_ = nullptr;
};

TEST_F(UnitTable, CellsFollowTheirModels) {
    // The three models cover the starting cases: allowed with 40 units, not allowed with 12, and
    // allowed with none. Only the first starts in colour. The returned pointers are kept to change
    // the models later.
    ArmyCellInfo* pikemen = table_->addCell(unitType(kPikeman), 40, true, cm::GOLD, 22);
    ArmyCellInfo* crossbowmen = table_->addCell(unitType(kCrossbowman), 12, false, cm::GOLD, 24);
    ArmyCellInfo* knights = table_->addCell(unitType(kKnight), 0, true, cm::GOLD, 30);
    EXPECT_EQ(table_->getCellById(kKnight), knights);
    EXPECT_EQ(table_->getCellById(kBerserker), nullptr);
    table_->updateTable();
    ASSERT_EQ(table_->numberOfCellsInTableView(table_->getTableView()), 3u);
    look("army-table");

    ASSERT_TRUE(cell(0) && cell(1) && cell(2));
    EXPECT_EQ(cell(0)->getArmyInfo(), pikemen);
    EXPECT_EQ(cell(0)->getCountAvailable(), 40);
    EXPECT_EQ(cell(0)->getLevel(), 3);
    EXPECT_FALSE(cell(0)->isGray());
    EXPECT_TRUE(cell(1)->isGray()) << "a type that is not allowed starts grey";
    EXPECT_TRUE(cell(2)->isGray());

    // No updateTable follows the change: the model has to reach its existing cell by itself, for
    // the count as well as for the grey state.
    pikemen->setCountAvailable(0);
    EXPECT_EQ(cell(0)->getCountAvailable(), 0);
    EXPECT_TRUE(cell(0)->isGray());
    crossbowmen->setCountAvailable(3);
    EXPECT_FALSE(cell(1)->isGray()) << "after a change the count alone decides";

    // The cell is fetched before the table is cleared and read afterwards, so it has to outlive
    // its model and must have let go of it by then.
    ArmyViewTableCell* first = cell(0);
    table_->clearTable();
    EXPECT_EQ(first->getArmyInfo(), nullptr) << "a cell forgets a model that goes away";

    // Works on a copy, so the pikeman in the static data keeps its technology for the other
    // lookups.
    pb::unit::UnitType unknown = unitType(kPikeman);
    unknown.set_technologyid(999999);
    table_->addCell(unknown, 5, true, cm::GOLD, 22);
    table_->updateTable();
    ArmyViewTableCell* unshown = cell(0);
    ASSERT_NE(unshown, nullptr);
    table_->clearTable();
    EXPECT_EQ(unshown->getArmyInfo(), nullptr) << "even where the country lacks the unit's technology";
}

TEST_F(UnitTable, ATouchedCellGoesToTheWindowAndEnemiesReloadOnce) {
    table_->addCell(unitType(kPikeman), 40, true, cm::GOLD, 22);
    table_->addCell(unitType(kCrossbowman), 12, true, cm::GOLD, 24);
    table_->updateTable();

    std::vector<int64_t> added;
    struct Window : engine::Object {
        std::vector<int64_t>* added;
        void onAdd(ArmyViewTableCell* cell) { added->push_back(cell->getCellId()); }
    };
    // The test keeps its own reference to the window, so the handler's target stays alive while
    // cells are tapped.
    engine::Ref<Window> window = engine::create<Window>();
    window->added = &added;
    driver_.tap(*cell(1));
    EXPECT_TRUE(added.empty()) << "no window, no add";
    // The handler pairs a target with one of its methods. The first tap, made without it, must be
    // harmless; the second delivers the cell, whose id is the unit type.
    table_->setAddHandler({window.get(), &Window::onAdd});
    driver_.tap(*cell(1));
    EXPECT_EQ(added, std::vector<int64_t>{kCrossbowman});

    // The table passes the enemy on to the cells it already shows. Pikemen beat knights and
    // crossbowmen lose to them, which closes the circle: infantry over cavalry, cavalry over
    // archers, archers over infantry.
    table_->setEnemyUnit(kKnight);
    EXPECT_EQ(cell(0)->shownMark(), "superiority");
    EXPECT_EQ(cell(1)->shownMark(), "inferiority");
}

TEST_F(UnitTable, TheTutorialFindsTheCellOfAUnitType) {
    table_->addCell(unitType(kPikeman), 40, true, cm::GOLD, 22);
    table_->addCell(unitType(kCrossbowman), 12, true, cm::GOLD, 24);
    table_->updateTable();
    engine::Ref<engine::Node> found;
    // The signal answers through its second argument: the listener that matches both the name and
    // the unit type writes its node into the reference.
    TutorialStream::getInstance()->nodeSignal(
        TutorialNodeFilter(TutorialGetNodeName::ARMY_TABLE_UNIT_CELL, kCrossbowman), found);
    EXPECT_EQ(found.get(), cell(1));

    // Starting from the scene instead of null shows that a listener that does not match leaves the
    // reference alone, and does not overwrite it with null. One request names a type the table
    // lacks, the other a different kind of node for a type it has.
    engine::Ref<engine::Node> untouched = scene_;
    TutorialStream::getInstance()->nodeSignal(TutorialNodeFilter(TutorialGetNodeName::ARMY_TABLE_UNIT_CELL, kKnight),
                                              untouched);
    TutorialStream::getInstance()->nodeSignal(TutorialNodeFilter(TutorialGetNodeName::QUEST_CELL, kPikeman), untouched);
    EXPECT_EQ(untouched.get(), scene_.get());
}

TEST_F(ArmyPieces, UnitTilesShowCountLevelAndColumn) {
    PostViewUnitCell* tile = PostViewUnitCell::Load();
    // The message carries level 4, yet the level label stays hidden, because setUnit leaves it to
    // a separate setLabelLevel call.
    tile->setUnit(message<pb::unit::Unit>("unitTypeId: 4993 count: 5 level: 4"));
    EXPECT_EQ(tile->getCellId(), kPikeman);
    EXPECT_FALSE(tile->getLevelLabel()->isVisible()) << "the caller sets the level";
    // Zero is a count worth showing; a negative number is what hides the label.
    tile->setLabelCount(0);
    EXPECT_TRUE(tile->getCountLabel()->isVisible());
    EXPECT_EQ(tile->getCountLabel()->text(), "0");
    tile->setLabelCount(-1);
    EXPECT_FALSE(tile->getCountLabel()->isVisible());

    // A first argument of 0 hides the label together with its background, even with 5 as the
    // second. With 3 and 0 both appear, and the label shares the background's horizontal position.
    tile->setLabelLevel(0, 5);
    EXPECT_FALSE(tile->getLevelLabel()->isVisible());
    EXPECT_FALSE(tile->getRankBackground()->isVisible());
    tile->setLabelLevel(3, 0);
    EXPECT_TRUE(tile->getLevelLabel()->isVisible());
    EXPECT_EQ(tile->getLevelLabel()->text(), "3 lvl");
    EXPECT_FLOAT_EQ(tile->getLevelLabel()->position().x, tile->getRankBackground()->position().x);

    // The place is drawn as one child of the column layer, and -1 takes that child out again.
    tile->setPlace(2);
    EXPECT_EQ(tile->getColumnLayer()->childCount(), 1u);
    tile->setPlace(-1);
    EXPECT_EQ(tile->getColumnLayer()->childCount(), 0u);
}

TEST_F(ArmyPieces, ATilesDefenceBuildingsStandOnTheirSlotsAndWidenIt) {
    PostViewUnitCell* tile = PostViewUnitCell::Load();
    const float unitWidth = tile->getContentSize().width;
    // An empty tile already has its three cannon slots, numbered from 1, and none of them may show
    // a health bar before a building stands there.
    for (int slot = 1; slot <= 3; ++slot) {
        for (engine::Node* child : tile->getCannon(slot)->children()) {
            EXPECT_FALSE(child->name() == "hpBar" && child->isVisible()) << slot;
        }
    }
    // The position picks the slot and the column gives the tile its id. The first building also
    // widens the tile by 91/63, so a tile 63 wide becomes 91 wide.
    tile->setCannon(message<go::Cannon>("buildingTypeId: 22886 level: 3 columnId: 2 position: 2"));
    EXPECT_EQ(tile->getCellId(), 2) << "an empty tile takes the cannon's column";
    EXPECT_EQ(tile->getCannon(2)->getLevel(), 3);
    EXPECT_EQ(tile->getCannon(1)->getLevel(), 0);
    EXPECT_FLOAT_EQ(tile->getContentSize().width, unitWidth * 91 / 63);
    // Position 4 has no slot, so getCannon gives null, and marking that position as destroyed must
    // be harmless. The tile also keeps id 2 although this cannon names column 3: only an empty
    // tile takes the id over.
    tile->setCannon(message<go::Cannon>("buildingTypeId: 1701 level: 5 columnId: 3 position: 4"));
    EXPECT_EQ(tile->getCellId(), 2);
    EXPECT_EQ(tile->getCannon(4), nullptr);
    tile->setCannonIsDed(4, true);

    // A unit shown first gives way to the buildings.
    PostViewUnitCell* unit = PostViewUnitCell::Load();
    unit->setUnit(message<pb::unit::Unit>("unitTypeId: 4993 count: 5"));
    const float alone = unit->getUnitBox()->position().x;
    unit->setCannon(message<go::Cannon>("buildingTypeId: 22886 level: 1 position: 1"));
    EXPECT_GT(unit->getUnitBox()->position().x, alone);
    EXPECT_TRUE(unit->getCannon(1)->parent()->isVisible());
}

TEST_F(ArmyPieces, ATouchedTileDescribesItsUnitOnce) {
    auto* table = show(engine::create<PostViewLetterCellFightTable>());
    table->setContentSize({scaled(63) * 5, scaled(70)});
    table->setPosition({100, 300});
    for (const char* unit : {"unitTypeId: 4993 count: 40", "unitTypeId: 5008 count: 12", "unitTypeId: 4993 count: 3"}) {
        PostViewUnitCell* tile = PostViewUnitCell::Load();
        tile->setUnit(message<pb::unit::Unit>(unit));
        // The count and level labels are set by the caller; the message is parsed again here just
        // to read its count.
        tile->setLabelCount(message<pb::unit::Unit>(unit).count());
        tile->setLabelLevel(2);
        // The number of tiles added so far serves as the place, so the three tiles get 0, 1 and 2.
        tile->setPlace(table->getCellCount() % 4);
        table->addCell(tile);
    }
    table->updateTable();
    EXPECT_EQ(table->getCellCount(), 3u);
    // The first and the third tile both hold pikemen; a lookup by id gives the one added first.
    EXPECT_EQ(table->getCellById(kPikeman), table->getTableView()->cellAtIndex(0));
    look("unit-tiles");

    // One tap must open exactly one window, and it must be for the tile at index 1, the
    // crossbowmen.
    driver_.tap(*table->getTableView()->cellAtIndex(1));
    EXPECT_EQ(openInfoWindows(), 1);
    EXPECT_TRUE(driver_.shows("Crossbowman"));

    table->clearTable();
    EXPECT_EQ(table->getCellCount(), 0u);
    EXPECT_FALSE(table->isVisible());
}

TEST_F(ArmyPieces, TheInfoWindowDescribesAUnit) {
    UnitInfoView* view = UnitInfoView::Load();
    // No level is passed, so the 3 below has to come from the country's own data.
    view->setUnitDefault(kPikeman);
    EXPECT_TRUE(driver_.shows("Pikeman"));
    EXPECT_EQ(text(*view, "labelLevel"), "3");
    EXPECT_EQ(text(*view, "wartype"), "Infantry");
    EXPECT_EQ(text(*view, "fraction"), "The Order");
    EXPECT_EQ(text(*view, "labelRaceValue"), "Humans");
    EXPECT_GT(view->getStatsContainer()->childCount(), 0u);
    EXPECT_FALSE(shows(*view, "overLayer")) << "the sample troops have no extra damage";
    EXPECT_FALSE(shows(*view, "spriteDefenceMark"));
    advance(1);
    shot("unit-info-help");
    // The help layer is hidden between the two pictures, so the second one shows the window
    // without it.
    named(*view, "layerFastHelp")->setVisible(false);
    shot("unit-info");
}

TEST_F(ArmyPieces, TheInfoWindowOfAHiddenUnitExplainsItAndOpensTheBattleHelp) {
    go::VersionData hidden;
    pb::unit::UnitType& pikeman = *hidden.add_unittypes();
    // The flag has to follow the assignment, which copies the whole message and would overwrite a
    // flag set earlier. The changed type goes into the static data before the window is filled,
    // since the window describes what it finds there.
    pikeman = unitType(kPikeman);
    pikeman.set_hidefromintelligence(true);
    StaticData::current().add(hidden, false);
    UnitInfoView::Load()->setUnitDefault(kPikeman);
    named(*driver_.find("UnitInfoView"), "layerFastHelp")->setVisible(false);
    step();
    shot("unit-info-hidden");

    driver_.tap("UnitInfoView/buttonInvisible");
    step();
    EXPECT_TRUE(driver_.shows("Enemy scouts cannot see this unit."));
    // A tap in the corner of the screen has to close the explanation again.
    driver_.tap(engine::Point{4, 4});
    step();
    EXPECT_FALSE(driver_.shows("Enemy scouts cannot see this unit."));

    // The window stands on the bottom of the screen, and the way to the battle help above it, in sight.
    const engine::Rect help = driver_.find("UnitInfoView/buttonBattleHelp")->worldBoundingBox();
    EXPECT_GE(help.origin.y, 0);
    EXPECT_LE(help.origin.y + help.size.height, engine::Director::instance().visibleSize().height);
    driver_.tap("UnitInfoView/buttonBattleHelp");
    step();
    EXPECT_TRUE(driver_.shows("BattleHelp"));
    EXPECT_EQ(openInfoWindows(), 2) << "the help stands over the unit's window";
}

TEST_F(ArmyPieces, TheInfoWindowOfAGarrisonMarksItAndAnUnknownTypeStaysBare) {
    UnitInfoView* garrison = UnitInfoView::Load();
    // The defence variant brings up the mark that setUnitDefault leaves hidden for the same sample
    // world.
    garrison->setUnitDefence(kCrossbowman, 0, 4);
    EXPECT_TRUE(shows(*garrison, "spriteDefenceMark"));
    EXPECT_FALSE(shows(*garrison, "levelLayer"));

    UnitInfoView* unknown = UnitInfoView::Load();
    unknown->setUnitDefault(999999, 2);
    EXPECT_EQ(text(*unknown, "unitName"), "");
    EXPECT_EQ(unknown->getStatsContainer()->childCount(), 0u);

    // The knight is a known type, unlike 999999 above. Its stats stay empty for another reason:
    // the city's reserve has no stack of knights.
    UnitInfoView* absent = UnitInfoView::Load();
    absent->setUnitAttack(kKnight, 2);
    EXPECT_EQ(absent->getStatsContainer()->childCount(), 0u) << "the city holds no knights";
}

}  // namespace
