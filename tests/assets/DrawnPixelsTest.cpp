#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "support/DrawnPixels.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

/// The pixels that the tests of what a player sees count as drawn are those that GL draws at least half opaque.
class DrawnPixelsTest : public PixelTest {
protected:
    DrawnPixelsTest() {
        SpriteFrame::loadAtlas("graphics_active_!_new_interface_gui_elements_0.plist");
        ground_ = add<ColorLayer>(Rgba{255, 0, 255, 255});
    }

    /// Every pixel that GL draws at least half opaque and every one that it leaves, but those on the rim of what is
    /// counted, as counted. A pixel's opacity shows in how much its colour changes between two grounds.
    void expectCountedAsDrawn(const Node& node, const std::string& what) {
        // The frames compared follow one drawn as the scene stands: in the first frame after a new nine-slice was
        // resized, before it was ever drawn, the screen reads back black.
        window_.screenshot();
        ground_->setColor({255, 0, 255});
        const Image onMagenta = window_.screenshot();
        ground_->setColor({0, 255, 0});
        const Image onGreen = window_.screenshot();
        const DrawnPixels drawn(node);
        ASSERT_FALSE(drawn.empty()) << what;
        int wrong = 0;
        for (int y = 1; y < kSide - 1; ++y) {
            for (int x = 1; x < kSide - 1; ++x) {
                const Rgba a = onMagenta.at(x, kSide - 1 - y);
                const Rgba b = onGreen.at(x, kSide - 1 - y);
                const bool opaque = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 128;
                const bool counted = drawn.at(x, y);
                const bool rim = counted != drawn.at(x - 1, y) || counted != drawn.at(x + 1, y) ||
                                 counted != drawn.at(x, y - 1) || counted != drawn.at(x, y + 1);
                wrong += !rim && counted != opaque;
            }
        }
        EXPECT_EQ(wrong, 0) << what << ": of " << drawn.count() << " pixels counted as drawn";
    }

    ColorLayer* ground_;
};

TEST_F(DrawnPixelsTest, ATurnedScaledAndFlippedArrowAndItsTipAreWhereGlDrawsThem) {
    SpriteFrame* frame = SpriteFrame::find("arrow.png");
    ASSERT_TRUE(frame);
    for (const float turn : {0.f, 90.f, 180.f}) {
        SCOPED_TRACE(turn);
        Sprite* arrow = add<Sprite>(frame);
        arrow->setAnchor({0.5f, 0});
        arrow->setPosition({kSide / 2, kSide / 4});
        arrow->setScale(1.5f);
        arrow->setFlippedX(true);
        arrow->setRotation(turn);
        expectCountedAsDrawn(*arrow, "the arrow");
        if (turn == 0) {
            // Upright, its tip is its lowest pixel, on its anchor.
            const std::optional<Point> tip = DrawnPixels(*arrow).lowest();
            ASSERT_TRUE(tip);
            EXPECT_NEAR(tip->x, kSide / 2, 1.5f);
            EXPECT_NEAR(tip->y, kSide / 4, 1.5f);
        }
        arrow->removeFromParent();
    }
}

TEST_F(DrawnPixelsTest, AStretchedNineSliceIsDrawnWhereItsBordersAndItsMiddleStand) {
    SpriteFrame* frame = SpriteFrame::find("panel_parchment.png");
    ASSERT_TRUE(frame);
    NineSlice* panel = put<NineSlice>({20, 30}, frame);
    panel->setPreferredSize({150, 90});
    expectCountedAsDrawn(*panel, "the panel");
    // What a clip or a hidden holder keeps from sight is not drawn.
    const DrawnPixels half(*panel, Rect{{0, 0}, {kSide / 2, kSide}});
    EXPECT_LE(half.box().maxX(), kSide / 2);
    panel->setVisible(false);
    EXPECT_TRUE(DrawnPixels(*panel).empty());
}

TEST_F(DrawnPixelsTest, ALabelIsDrawnWhereItsLettersInkStandsNotAllOverItsBox) {
    // A count on a wide box, as a button's title or a badge: most of its box is empty.
    Label* count = put<Label>({30, 60}, "3/3", "Tahoma30Bold.fnt", 40);
    count->setBox({140, 80});
    count->setAlignment(TextAlign::Center);
    count->setVerticalAlignment(VerticalAlign::Center);
    window_.screenshot();
    ground_->setColor({255, 0, 255});
    const Image onMagenta = window_.screenshot();
    ground_->setColor({0, 255, 0});
    const Image onGreen = window_.screenshot();
    const DrawnPixels drawn(*count);
    int missed = 0;
    int inked = 0;
    for (int y = 1; y < kSide - 1; ++y) {
        for (int x = 1; x < kSide - 1; ++x) {
            const Rgba a = onMagenta.at(x, kSide - 1 - y);
            const Rgba b = onGreen.at(x, kSide - 1 - y);
            const bool opaque = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 128;
            inked += opaque;
            // What GL draws is counted, but on the rim of what is.
            missed += opaque && !drawn.at(x, y) && !drawn.at(x - 1, y) && !drawn.at(x + 1, y) && !drawn.at(x, y - 1) &&
                      !drawn.at(x, y + 1);
        }
    }
    ASSERT_GT(inked, 0);
    EXPECT_EQ(missed, 0) << "of " << inked << " pixels drawn";
    const Rect box = count->worldBoundingBox();
    EXPECT_LT(drawn.count(), box.size.width * box.size.height / 3) << "of its box's pixels";
}

}  // namespace
