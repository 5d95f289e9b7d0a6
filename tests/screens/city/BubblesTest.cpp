#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "screens/city/building/CityBuildingBubble.h"
#include "support/ViewTest.h"

namespace {

class BubblesTest : public ViewTest {};

// The processes tell a bubble its icon on every turn: the icon that it shows stays, so that nothing of it is drawn
// anew, and another picture, or a node that is not an icon, takes its place.
TEST_F(BubblesTest, ABubbleToldTheIconThatItShowsKeepsIt) {
    auto* bubble = show(engine::create<CityBuildingBubble>());
    bubble->setCollectIcon("deily_army_bub.png");
    engine::Node* army = bubble->getCollectNode();
    ASSERT_NE(army, nullptr);

    bubble->setCollectIcon("deily_army_bub.png");
    EXPECT_EQ(bubble->getCollectNode(), army);
    EXPECT_EQ(army->parent(), bubble);
    EXPECT_EQ(bubble->children().size(), 1u);

    bubble->setCollectIcon("resource_gold.png");
    engine::Node* gold = bubble->getCollectNode();
    ASSERT_NE(gold, nullptr);
    EXPECT_NE(gold, army);
    EXPECT_EQ(army->parent(), nullptr);

    auto* mark = engine::create<engine::Label>("?");
    bubble->setCollectNode(mark);
    bubble->setCollectIcon("resource_gold.png");
    EXPECT_NE(bubble->getCollectNode(), mark);
    EXPECT_EQ(mark->parent(), nullptr);
    EXPECT_EQ(bubble->children().size(), 1u);
}

}  // namespace
