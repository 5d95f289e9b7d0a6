/*
 * Lays blocks of known size out in rows, columns and grids, and reads sizes and positions after a
 * draw pass, refresh or refreshIfDirty, because changes wait until then.
 */
#include "support/SceneTest.h"
#include "ui/window/GridLayer.h"

namespace {

using engine::Point;
using engine::Size;

using StackLayerTest = SceneTest;

engine::Node* addBlock(engine::Node* stack, Size size) {
    auto* block = engine::create<engine::Node>();
    block->setContentSize(size);
    stack->addChild(block);
    return block;
}

TEST_F(StackLayerTest, ARowIsLaidOutOnceByTheNextDrawPass) {
    auto* row = add<HorizontalLayer>();
    int refreshes = 0;
    row->contentSizeChangedSignal.connect([&] { ++refreshes; });
    addBlock(row, {10, 8});
    addBlock(row, {10, 15})->setScale(2);
    const engine::Node* last = addBlock(row, {30, 8});
    row->setGap(5);
    EXPECT_FALSE(last->isVisible());

    step(2);
    EXPECT_TRUE(last->isVisible());
    // The second block counts at its scaled size of 20 by 30, so the last one starts at 10 + 5 +
    // 20 + 5 = 40.
    EXPECT_EQ(last->position().x, 40);
    EXPECT_EQ(row->contentSize(), (Size{70, 30}));
    EXPECT_EQ(refreshes, 1);
}

TEST_F(StackLayerTest, AColumnStacksDownwardsAndMayKeepItsWidth) {
    auto* column = add<VerticalLayer>();
    column->setContentSize({25, 0});
    column->setWidthFrozen(true);
    column->setGap(5);
    const engine::Node* first = addBlock(column, {99, 10});
    const engine::Node* second = addBlock(column, {10, 20});
    addBlock(column, {10, 30});
    column->refresh();
    EXPECT_EQ(column->contentSize(), (Size{25, 70}));
    // With y pointing up, the first block ends at the top edge, 70 - 10 = 60, and the second lies
    // a gap below it, 60 - 5 - 20 = 35.
    EXPECT_EQ(first->position().y, 60);
    EXPECT_EQ(second->position().y, 35);

    column->removeAllChildren();
    column->refreshIfDirty();
    EXPECT_EQ(column->contentSize(), (Size{25, 0}));
}

TEST_F(StackLayerTest, AGridMeasuresItsRowsInOneRefreshAndStartsOverWhenEmptied) {
    auto* grid = add<GridLayer>();
    grid->setColumnCount(2);
    for (const int children : {5, 3}) {
        grid->removeAllChildren();
        for (int child = 0; child < children; ++child) {
            addBlock(grid, {10, 20});
        }
        grid->refresh();
        // Two columns put 5 children in 3 rows, 60 high, and 3 children in 2 rows, 40 high; the
        // odd child is alone in the last row.
        EXPECT_EQ(grid->contentSize(), (Size{20, (children + 1) * 10.f}));
        EXPECT_EQ(grid->children().back()->childCount(), 1u);
    }
}

}  // namespace
