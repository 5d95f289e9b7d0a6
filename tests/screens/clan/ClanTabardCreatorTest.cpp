/*
 * Checks how the emblem editor picks signs, adds up their prices and colours the result. Choices
 * are kept per zone: zones 1 to 5 hold signs and zone 0 holds the colour, and step() and
 * setChosen() work on all of them alike. Prices are read after calculatePrice(), which sums the
 * chosen signs.
 */
#include <gmock/gmock.h>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "screens/clan/ClanTabardCreator.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

/// The emblem editor over the sample world's signs: zone 3 has signs 31 to 34 and 38, and other zones' signs lie
/// between them in id order.
class ClanTabardCreatorTest : public ViewTest {
protected:
    ClanTabardCreator& editor = *show(loadLayout<ClanTabardCreator>("ClanTabardCreator"));
};

TEST_F(ClanTabardCreatorTest, ANewEmblemIsMadeOfTheDefaultSignsAndIsFree) {
    const pb::guild::GuildIcon icon = editor.getIcon();
    EXPECT_EQ(icon.id(), -1);
    // The signs stand in zone order, so the third, 38, is the choice of zone 3.
    EXPECT_THAT(icon.zs(), testing::ElementsAre(17, 28, 38, 48, 52));
    EXPECT_GT(icon.colorid(), 0);
    EXPECT_EQ(editor.getgoldPrice(), 0);
    EXPECT_EQ(editor.getdiamondPrice(), 0);
    for (int zone = 1; zone <= 5; ++zone) {
        EXPECT_EQ(editor.getZoneLayer(zone)->children().size(), 1u) << zone;
    }
}

TEST_F(ClanTabardCreatorTest, TheArrowsCycleThroughTheSignsOfTheirZoneOnly) {
    std::vector<int64_t> forward;
    // Zone 3 has five signs and starts on its last, 38. The first step therefore wraps to 31, the
    // fifth is back at 38 and the sixth wraps again.
    for (int step = 0; step < 6; ++step) {
        editor.step(3, ClanTabardCreator::kForwardTag);
        forward.push_back(editor.getChosen(3));
    }
    EXPECT_THAT(forward, testing::ElementsAre(31, 32, 33, 34, 38, 31));
    editor.step(3, ClanTabardCreator::kBackTag);
    EXPECT_EQ(editor.getChosen(3), 38);
    // A tag that is neither arrow's leaves the choice as it was.
    editor.step(3, 7);
    EXPECT_EQ(editor.getChosen(3), 38);
    // An id that the static data does not know starts the walk from the zone's ends.
    editor.setChosen(2, 999);
    editor.step(2, ClanTabardCreator::kBackTag);
    EXPECT_EQ(editor.getChosen(2), 28);
}

TEST_F(ClanTabardCreatorTest, PricedSignsAddUpAndShowTheirPrice) {
    editor.setChosen(1, 12);  // 500 gold
    editor.setChosen(5, 51);  // 1 500 gold
    editor.setChosen(2, 26);  // 10 diamonds
    editor.calculatePrice();
    // The gold of zones 1 and 5 adds up to 500 + 1500 = 2000, while diamonds are summed apart from
    // it.
    EXPECT_EQ(editor.getgoldPrice(), 2000);
    EXPECT_EQ(editor.getdiamondPrice(), 10);
    auto* label = findNamed<engine::Label>(editor, "labelRes_z5");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "1 500");
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(findNamed<engine::Label>(editor, "labelRes_z3")->isVisible());
}

TEST_F(ClanTabardCreatorTest, TheColourTintsOnlyTheCharge) {
    editor.setChosen(0, 3);  // e0543f
    editor.step(0, ClanTabardCreator::kBackTag);
    EXPECT_EQ(editor.getChosen(0), 2);
    auto* charge = dynamic_cast<engine::Sprite*>(editor.getZoneLayer(4)->children().back().get());
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->color(), (engine::Color{0xe8, 0xe8, 0xe8}));
    EXPECT_EQ(ClanTabardCreator::colorFromUInt(0x123456), (engine::Color{0x12, 0x34, 0x56}));
    // The choice is now 2, so two steps back go to 1 and then wrap to the last colour, 6.
    editor.step(0, ClanTabardCreator::kBackTag);
    editor.step(0, ClanTabardCreator::kBackTag);
    EXPECT_EQ(editor.getChosen(0), 6);
}

}  // namespace
