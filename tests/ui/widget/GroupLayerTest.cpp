/*
 * Checks where the horizontal and the grid group layers put blocks of a fixed size as they are
 * added. A block gets its size before it joins the group, because its place is read straight after
 * the adding, with no layout call between.
 */
#include <gtest/gtest.h>

#include "support/ViewTest.h"
#include "ui/widget/GridGroupLayer.h"

namespace {

using HorizontalGroupLayerTest = ViewTest;
using GridGroupLayerTest = ViewTest;

using engine::Point;

engine::Node* addBlock(engine::Node* group, float width, float height) {
    auto* block = engine::create<engine::Node>();
    block->setContentSize({width, height});
    group->addChild(block);
    return block;
}

// The second block starts at 4 + 30 + 4 = 38, and the closing gap makes the width 88 + 4 = 92. A
// gap set later counts from the end of the last block: 88 + 10 = 98.
TEST_F(HorizontalGroupLayerTest, PutsAGapBeforeAndAfterEveryChild) {
    auto* line = HorizontalGroupLayer::load();
    line->setContentSize({200, 30});
    line->setGap(4);
    EXPECT_EQ(addBlock(line, 30, 10)->position(), (Point{4, 15}));
    EXPECT_EQ(addBlock(line, 50, 20)->position(), (Point{38, 15}));
    EXPECT_EQ(line->getChildrenWidth(), 92);
    line->setGap(10);
    EXPECT_EQ(addBlock(line, 5, 5)->position().x, 98);
    EXPECT_EQ(line->getChildrenHeight(), 20);
}

TEST_F(GridGroupLayerTest, WrapsByCountOrWidthAndHangsRowsFromTheTop) {
    struct Case {
        int columns;
        bool fixWidth;
        size_t rows;
    };
    // Seven blocks make 3 rows of up to three, 4 rows when a width of 100 takes two blocks of 40,
    // and 7 rows when the column count is zero.
    for (const Case& wanted : {Case{3, false, 3}, Case{10, true, 4}, Case{0, false, 7}}) {
        auto* grid = GridGroupLayer::load();
        grid->setContentSize({100, 300});
        grid->setColumnCount(wanted.columns);
        grid->setFixWidth(wanted.fixWidth);
        grid->setVerticalGap(5);
        for (int child = 0; child < 7; ++child) {
            addBlock(grid, 40, 20);
        }
        ASSERT_EQ(grid->childCount(), wanted.rows);
        // The second row hangs at 300 - 20 - 5 = 275. The height checked next leaves the gaps out.
        EXPECT_EQ(grid->children()[1]->position(), (Point{0, 275}));
        EXPECT_EQ(grid->getChildrenHeight(), 20 * wanted.rows);
        if (wanted.columns == 3) {
            EXPECT_EQ(grid->getElementCount(), 7);
        }
        grid->centerAlignment();
        // The last row holds a single block in all three cases, so its left edge is (100 - 40) / 2
        // = 30.
        EXPECT_EQ(grid->children().back()->boundingBox().minX(), 30);
    }
}

}  // namespace
