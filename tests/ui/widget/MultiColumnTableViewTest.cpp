/*
 * Checks how the multi-column table lays out cells of 50 by 40 and which cell a tap reaches. The
 * fixture is both data source and delegate: it supplies count_ cells and stores the index of the
 * touched one in tapped_.
 */
#include "support/Gestures.h"
#include "support/SceneTest.h"
#include "ui/widget/MultiColumnTableView.h"

namespace {

using namespace engine;

class MultiColumnTableViewTest : public SceneTest, public TableDataSource, public TableDelegate {
protected:
    size_t numberOfCellsInTableView(TableView*) override { return count_; }
    Size cellSizeForTable(TableView*) override { return {50, 40}; }
    TableCell* tableCellAtIndex(TableView*, size_t) override { return create<TableCell>(); }
    void tableCellTouched(TableView*, TableCell* cell) override { tapped_ = cell->index(); }

    size_t count_ = 20;
    size_t tapped_ = TableCell::kNoIndex;
};

// Three columns of 50 narrow the view from 400 to 150. A height of 100 touches three rows of 40,
// hence 9 live cells out of 20. Cell 7 is in row 2, column 1, at x 50 and y 100 - 3 * 40 = -20.
// The tap is 50 below the top, in row 1, and in column 2: 1 * 3 + 2 = 5.
TEST_F(MultiColumnTableViewTest, FixedColumnsSetTheWidthAndFillWholeRows) {
    auto* table = MultiColumnTableView::create(this, {400, 100});
    table->setColCount(3);
    table->setFillOrder(FillOrder::TopDown);
    table->setDelegate(this);
    scene_->addChild(table);

    EXPECT_EQ(table->viewSize(), (Size{150, 100}));
    EXPECT_EQ(table->container()->childCount(), 9u);
    EXPECT_EQ(table->cellAtIndex(7)->toWorld({}), (Point{50, -20}));
    gestures::tap({120, 50});
    EXPECT_EQ(tapped_, 5u);
}

// Two rows of 40 fit into 100, so five cells need three columns: 150 by 80. Cell 3 is the second
// cell of the second column.
TEST_F(MultiColumnTableViewTest, AHorizontalTableTakesAsManyRowsAsFit) {
    count_ = 5;
    auto* table = MultiColumnTableView::create(this, {120, 100});
    table->setDirection(ScrollDirection::Horizontal);
    EXPECT_EQ(table->contentSize(), (Size{150, 80}));
    EXPECT_EQ(table->contentOffset(), Point{});
    EXPECT_EQ(table->cellAtIndex(3)->position(), (Point{50, 40}));
    EXPECT_EQ(table->container()->childCount(), 5u);
}

// One column is the least: 20 cells of 40 make 800, and a column count of zero still gives a width
// of 50.
TEST_F(MultiColumnTableViewTest, AViewNarrowerThanACellHasOneColumn) {
    auto* table = MultiColumnTableView::create(this, {10, 100});
    EXPECT_EQ(table->contentSize(), (Size{50, 800}));
    table->setColCount(0);
    EXPECT_EQ(table->viewSize().width, 50);
}

}  // namespace
