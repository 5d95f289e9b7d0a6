/*
 * Tests a scrolling table through its content offset, the rows it holds and the taps it passes on.
 * The fixture is both data source and delegate: it supplies sizes and cells, counts the cells it
 * had to create and notes the rows tapped. With 20 rows of 40 in a view of 100, the vertical
 * offset runs from 100 - 800 = -700, the top of the content, to 0, its bottom. Most expected
 * numbers follow from that range.
 */
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Control.h"
#include "engine/control/Menu.h"
#include "engine/control/Slider.h"
#include "engine/control/TableView.h"
#include "engine/render/Sprite.h"
#include "support/Gestures.h"
#include "support/SceneTest.h"

namespace engine {
namespace {

using namespace gestures;
using testing::ElementsAre;

/// A table of 100 by 100 at the origin, with rows of height 40.
class TableViewTest : public SceneTest, public TableDataSource, public TableDelegate {
protected:
    TableView* makeTable(FillOrder order = FillOrder::TopDown) {
        TableView* table = TableView::create(this, {100, 100});
        table->setFillOrder(order);
        table->setDelegate(this);
        scene_->addChild(table);
        return table;
    }

    // The container's children need not stand in row order, so the indices are sorted. The cast to
    // a reference throws if a child is not a cell.
    static std::vector<size_t> shown(TableView* table) {
        std::vector<size_t> indices;
        for (const auto& child : table->container()->children()) {
            indices.push_back(dynamic_cast<TableCell&>(*child).index());
        }
        std::sort(indices.begin(), indices.end());
        return indices;
    }

    size_t numberOfCellsInTableView(TableView*) override { return heights_.size(); }
    Size tableCellSizeForIndex(TableView*, size_t index) override { return {60, heights_.at(index)}; }
    TableCell* tableCellAtIndex(TableView* table, size_t index) override {
        // Catches a table that asks for a row its source no longer has.
        EXPECT_LT(index, heights_.size());
        // A test that fills the kept cells bypasses reuse; a null entry there stands for a row
        // without a cell.
        if (!kept_.empty()) {
            return kept_.at(index);
        }
        TableCell* reused = table->dequeueCell();
        // Adds one only when the table had no cell to hand back.
        made_ += !reused;
        return reused ? reused : create<TableCell>();
    }
    void tableCellTouched(TableView*, TableCell* cell) override { tapped_.push_back(cell->index()); }

    std::vector<float> heights_ = std::vector<float>(20, 40);
    std::vector<Ref<TableCell>> kept_;
    std::vector<size_t> tapped_;
    int made_ = 0;
};

TEST_F(TableViewTest, FillsBottomUpByDefaultAndFirstShowsTheTop) {
    TableView* table = makeTable(FillOrder::BottomUp);
    // Bottom up, row 19 spans 760 to 800 in the container, so at -700 the view shows 700 to 800:
    // rows 18 and 19 whole and half of row 17.
    EXPECT_EQ(table->contentOffset(), (Point{0, -700}));
    EXPECT_THAT(shown(table), ElementsAre(17, 18, 19));

    table->setFillOrder(FillOrder::TopDown);
    EXPECT_THAT(shown(table), ElementsAre(0, 1, 2));
    // Top down, row 0 takes the place at 760, and 760 - 700 = 60.
    EXPECT_EQ(table->cellAtIndex(0)->toWorld({}), (Point{0, 60}));

    table->setDirection(ScrollDirection::Horizontal);
    EXPECT_EQ(table->contentOffset(), Point{});
    // Rows are 60 wide, so a view of 100 shows one and part of the next.
    EXPECT_THAT(shown(table), ElementsAre(0, 1));
}

TEST_F(TableViewTest, AnOffsetIsClampedOnlyWhileBouncingIsOff) {
    TableView* table = makeTable();
    table->setContentOffset({0, 500});
    EXPECT_EQ(table->contentOffset().y, 500);
    // At 500 the whole content lies above the view, so no cell is left in the container.
    EXPECT_THAT(shown(table), ElementsAre());
    table->setBounces(false);
    table->setContentOffset({7, 500});
    // The content is 60 wide in a view of 100, which leaves no room to scroll sideways, so the 7
    // goes back to 0 as well.
    EXPECT_EQ(table->contentOffset(), Point{});
}

TEST_F(TableViewTest, ScrollingToARowShowsItWhollyAndMovesNoFurther) {
    for (const FillOrder order : {FillOrder::TopDown, FillOrder::BottomUp}) {
        TableView* table = makeTable(order);
        const auto inView = [&](size_t index) {
            const TableCell* cell = table->cellAtIndex(index);
            // A row without a cell gets -1, which fails the test for being in view.
            const float low = cell ? cell->toWorld({}).y : -1;
            return cell && low >= 0 && low + 40 <= 100;
        };
        for (const size_t index : {10u, 19u, 0u, 2u}) {
            table->scrollToShow(index);
            EXPECT_TRUE(inView(index)) << index;
        }
        // A row in view already stays where it is.
        const Point offset = table->contentOffset();
        table->scrollToShow(2);
        EXPECT_EQ(table->contentOffset(), offset);
        // Rows end at 19, so this index names none and must leave the offset alone.
        table->scrollToShow(20);
        EXPECT_EQ(table->contentOffset(), offset);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ScrollingToARowLeavesNoRowCutByTheTopEdgeWithinTheList) {
    // The view is two and a half rows high, so the end of the list, and the least scroll to a row, cut one at the top.
    const auto topCut = [](TableView* table) {
        for (const auto& child : table->container()->children()) {
            if (const float low = child->toWorld({}).y; low < 100 && low + 40 > 100) {
                return true;
            }
        }
        return false;
    };
    for (const FillOrder order : {FillOrder::TopDown, FillOrder::BottomUp}) {
        TableView* table = makeTable(order);
        // The row at the bottom of the content, reached at offset 0, is 19 when filled top down
        // and 0 when filled bottom up.
        const size_t last = order == FillOrder::TopDown ? 19 : 0;
        for (const size_t index : {19u, 0u, 10u, 2u, 18u, 19u, 1u, 17u}) {
            table->scrollToShow(index);
            const TableCell* target = table->cellAtIndex(index);
            ASSERT_TRUE(target) << index;
            EXPECT_GE(target->toWorld({}).y, 0) << index;
            EXPECT_LE(target->toWorld({}).y + 40, 100) << index;
            EXPECT_LE(table->contentOffset().y, 0) << "past the end, after showing " << index;
            EXPECT_GE(table->contentOffset().y, -700) << "past the start, after showing " << index;
            // Only the last row, shown at the list's end, leaves the top row cut.
            if (index != last) {
                // A row's edge meets the view's top at offsets -700, -660 and so on up to -20. At
                // -20 the row next to the last spans 20 to 60, whole, but the last one starts at
                // -20, so it alone needs offset 0.
                EXPECT_FALSE(topCut(table)) << "a row is cut at the top, after showing " << index;
            }
        }
        // The last row of the list rests at the list's end.
        table->scrollToShow(last);
        EXPECT_EQ(table->contentOffset().y, 0);
        // At offset 0 the third row from the bottom spans 80 to 120 and crosses the edge at 100.
        EXPECT_TRUE(topCut(table));
        // Gives the table time to move by itself; it must not leave the end to line up its rows.
        step(30);
        EXPECT_EQ(table->contentOffset().y, 0);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, AViewOneAndAHalfRowsTallKeepsItsTargetWholeWithinTheList) {
    for (const FillOrder order : {FillOrder::TopDown, FillOrder::BottomUp}) {
        // Built by hand because the fixture's helper fixes the height at 100.
        TableView* table = TableView::create(this, {100, 60});
        table->setFillOrder(order);
        scene_->addChild(table);
        for (const size_t index : {19u, 18u, 0u, 1u, 10u, 19u, 0u}) {
            table->scrollToShow(index);
            const TableCell* target = table->cellAtIndex(index);
            ASSERT_TRUE(target) << index;
            EXPECT_GE(target->toWorld({}).y, 0) << index;
            // With 60 to fill, lining a row up with the top leaves room for that one row whole, at
            // 20 to 60, and half of the next. Lining up the wrong row would cut the target.
            EXPECT_LE(target->toWorld({}).y + 40, 60) << index;
            EXPECT_LE(table->contentOffset().y, 0) << "past the end, after showing " << index;
            EXPECT_GE(table->contentOffset().y, 60 - 800) << "past the start, after showing " << index;
        }
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ATapReachesItsRowAndADragDoesNot) {
    heights_[1] = 0;
    TableView* table = makeTable();
    // The row of height 0 gets no cell. Row 2 moves up to span 20 to 60, and row 3 shows from -20
    // to 20.
    EXPECT_THAT(shown(table), ElementsAre(0, 2, 3));
    tap({10, 50});
    tap({10, 150});
    drag({10, 50}, {13, 53});
    drag({10, 25}, {10, 55});
    // The tap at 150 misses the table. The drag by 3 each way still counts as a tap on row 2; the
    // one by 30 does not, though it begins and ends on that same row.
    EXPECT_THAT(tapped_, ElementsAre(2, 2));
}

TEST_F(TableViewTest, ARowsButtonWorksBesideTheRowsTapButNotWhereItIsClipped) {
    TableView* table = makeTable();
    int presses = 0;
    auto* button = create<Control>();
    button->setContentSize({40, 40});
    button->setTouchEnabled(true);
    button->addHandler([&] { ++presses; });
    table->setPosition({0, 100});
    // Row 2 now spans 80 to 120 in the world while the table starts at 100, so the button's lower
    // half is clipped away. The tap at 90 falls on that half.
    table->cellAtIndex(2)->addChild(button);

    tap({10, 110});
    tap({10, 90});
    EXPECT_EQ(presses, 1);
    EXPECT_THAT(tapped_, ElementsAre(2));
}

TEST_F(TableViewTest, ADragFromARowsControlScrollsTheTableAndLetsThePressGo) {
    // What a row holds: a button asked before the table or after it, or a menu of one item.
    struct Case {
        const char* name;
        int priority;
        bool menu;
        bool rowTappedWithButton;
    };
    for (const Case& row : {Case{"button asked first", -5, false, false}, Case{"button asked last", 5, false, true},
                            Case{"menu", 0, true, false}}) {
        SCOPED_TRACE(row.name);
        scene_->removeAllChildren();
        tapped_.clear();
        TableView* table = makeTable();
        std::string events;
        // The sign is copied since the handler outlives the call; the string is shared, so presses
        // and cancels land in one log.
        const auto note = [&](char sign) { return [&events, sign] { events += sign; }; };
        if (row.menu) {
            auto* picture = create<Node>();
            picture->setContentSize({40, 40});
            auto* menu = create<Menu>(create<PictureMenuItem>(picture, nullptr, note('!')));
            menu->children().front()->setPosition({20, 20});
            table->cellAtIndex(0)->addChild(menu);
        } else {
            auto* button = create<Control>();
            button->setContentSize({40, 40});
            button->setTouchEnabled(true);
            button->setTouchPriority(row.priority);
            button->addHandler(note('!'));
            button->addHandler(note('x'), Control::kTouchCancel);
            table->cellAtIndex(0)->addChild(button);
        }
        step();

        tap({10, 70});
        EXPECT_EQ(events, "!");
        // A button asked before the table keeps the tap from the row, as does the menu; one asked
        // after it shares the tap.
        EXPECT_EQ(tapped_.size(), row.rowTappedWithButton ? 1u : 0u);
        EXPECT_EQ(table->contentOffset().y, -700);

        events.clear();
        tapped_.clear();
        drag({10, 70}, {10, 150});
        EXPECT_EQ(events, row.menu ? "" : "x") << "the press is let go, not made";
        // The finger moved up by 80, and -700 + 80 = -620.
        EXPECT_EQ(table->contentOffset().y, -620);
        EXPECT_THAT(tapped_, ElementsAre());
        step(30);
    }
}

TEST_F(TableViewTest, ASliderInARowKeepsADragAlongItsTrackAndTheTableTakesOneAcross) {
    TableView* table = makeTable();
    const auto sprite = [](float width) {
        auto* made = create<Sprite>();
        made->setTextureRect({0, 0, width, 20});
        return made;
    };
    auto* slider = create<Slider>(sprite(60), sprite(60), sprite(10));
    slider->setPosition({30, 20});
    // Asked before the table, the slider sees the touch first, so the direction of the drag has to
    // settle who keeps it.
    slider->setTouchPriority(-5);
    table->cellAtIndex(0)->addChild(slider);
    step();

    drag({5, 80}, {45, 85});
    // The track runs from 0 to 60 in the world, and 45 / 60 = 0.75. The drift of 5 upwards does
    // not scroll the table.
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(table->contentOffset().y, -700);

    drag({45, 80}, {47, 160});
    EXPECT_EQ(table->contentOffset().y, -620);
}

TEST_F(TableViewTest, AReloadKeepsTheOffsetAndADragInProgress) {
    TableView* table = makeTable();
    press({10, 10});
    moveTo({10, 50});
    // The reload comes with the finger down at offset -660; the next move must add its 40 to that
    // rather than start afresh.
    table->reloadData();
    moveTo({10, 90});
    lift({10, 90});
    step(2);
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, -620);
    // At -620 the view shows 620 to 720 of the container: row 2 at 680, row 3 at 640 and half of
    // row 4 at 600.
    EXPECT_THAT(shown(table), ElementsAre(2, 3, 4));
}

TEST_F(TableViewTest, ATableFilledLaterShowsItsTopAndOneThatShrinksStaysInRange) {
    heights_.clear();
    TableView* table = makeTable();
    heights_.assign(20, 40);
    table->reloadData();
    EXPECT_THAT(shown(table), ElementsAre(0, 1, 2));

    heights_.resize(2);
    // The source has shrunk but the table has not been told. By the old layout row 2 would show
    // here, and asking for it would fail in the source.
    table->setContentOffset({0, -690});
    EXPECT_THAT(shown(table), ElementsAre(0, 1));
    table->reloadData();
    // Two rows fill 80 of the 100, and the gap stays below them: row 0 ends at the view's top, so
    // it starts at 60.
    EXPECT_EQ(table->cellAtIndex(0)->toWorld({}).y, 60);
}

TEST_F(TableViewTest, AFlingGlidesReusesRowsAndSpringsBackFromTheEnd) {
    TableView* table = makeTable();
    press({10, 0});
    // A step after each move lets time pass between them, so that the lift finds a finger in
    // motion.
    for (float y = 90; y <= 360; y += 90) {
        moveTo({10, y});
        step();
    }
    lift({10, 360});
    float highest = -700;
    for (int frame = 0; frame < 90; ++frame) {
        step();
        highest = std::max(highest, table->contentOffset().y);
    }
    // The glide must run past the end at 0 before it springs back; otherwise the check of the
    // final offset would prove little.
    EXPECT_GT(highest, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_THAT(shown(table), ElementsAre(17, 18, 19));
    // At most four rows of 40 can touch a view of 100, as 10 + 40 + 40 + 10, so four cells are
    // enough for the whole journey.
    EXPECT_LE(made_, 4);
}

TEST_F(TableViewTest, ATapOnAGlidingTableStopsItAndReachesTheButtonAndTheRowUnderTheFinger) {
    // The table asked before the row's button, which then has the row's tap as well, and after it, when the button
    // keeps the tap to itself, as on a table that stands.
    for (const int priority : {0, 2}) {
        TableView* table = makeTable();
        table->setTouchPriority(priority);
        press({10, 0});
        for (float y = 20; y <= 80; y += 20) {
            moveTo({10, y});
            step();
        }
        lift({10, 80});
        step();
        const Point gliding = table->contentOffset();
        step();
        // Makes sure the table still glides, without which the tap below would stop nothing.
        ASSERT_GT(table->contentOffset().y, gliding.y);
        // The finger comes down on a row's button as the row glides by, and lifts where it came down.
        const Point at{30, 50};
        TableCell* row = nullptr;
        for (const auto& child : table->container()->children()) {
            // The upper bound is left out, so a point on the border of two rows belongs to one of
            // them.
            if (const float low = child->toWorld({}).y; low <= at.y && at.y < low + 40) {
                row = &dynamic_cast<TableCell&>(*child);
            }
        }
        ASSERT_TRUE(row);
        int presses = 0;
        auto* button = create<Control>();
        button->setContentSize({60, 40});
        button->setTouchEnabled(true);
        button->addHandler([&] { ++presses; });
        row->addChild(button);
        tapped_.clear();
        tap(at);
        EXPECT_EQ(presses, 1) << priority;
        EXPECT_EQ(tapped_, priority == 0 ? std::vector<size_t>{row->index()} : std::vector<size_t>{}) << priority;
        // Read after the tap, so the steps that follow show whether any of the glide is left.
        const Point stopped = table->contentOffset();
        for (int frame = 0; frame < 10; ++frame) {
            step();
        }
        EXPECT_EQ(table->contentOffset(), stopped) << priority;
        table->removeFromParent();
        step();
    }
}

TEST_F(TableViewTest, ASourceMayKeepItsRowsShareThemAndLeaveGaps) {
    heights_.resize(3);
    // Holding the cells here keeps them alive whichever table shows them. Row 1 is the gap.
    kept_ = {create<TableCell>(), nullptr, create<TableCell>()};
    TableView* first = makeTable();
    TableView* second = makeTable();
    // A node has one parent, so the second table has taken the cells over from the first.
    EXPECT_THAT(shown(second), ElementsAre(0, 2));

    // The first table scrolls its rows out of view and must not pull away cells that now sit in
    // the other.
    first->setContentOffset({0, 500});
    EXPECT_THAT(shown(second), ElementsAre(0, 2));
}

}  // namespace
}  // namespace engine
