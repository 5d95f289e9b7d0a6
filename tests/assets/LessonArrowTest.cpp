#include "engine/render/Sprite.h"
#include "support/Drawn.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

/// The arrow that the lessons put at what they ask the player to tap. It is placed by the middle of its bottom edge,
/// and turned about that point for each side, so that is where its tip must be drawn.
class LessonArrowTest : public PixelTest {
protected:
    LessonArrowTest() { SpriteFrame::loadAtlas("graphics_active_!_new_interface_gui_elements_0.plist"); }
};

TEST_F(LessonArrowTest, DrawsItsTipAtTheMiddleOfItsBottomEdgeOnEverySide) {
    const std::optional<float> rim = clearRimAtBottom("arrow.png");
    ASSERT_TRUE(rim);
    EXPECT_LT(*rim, 1) << "the picture's tip stands above its bottom edge";

    SpriteFrame* frame = SpriteFrame::find("arrow.png");
    ASSERT_TRUE(frame);
    constexpr int kMiddle = kSide / 2;
    const uint32_t ground = pixel(0, 0);
    for (const float turn : {0.f, 90.f, -90.f, 180.f}) {
        SCOPED_TRACE(turn);
        scene_->removeAllChildren();
        Sprite* arrow = add<Sprite>(frame);
        arrow->setAnchor({0.5f, 0});
        arrow->setPosition({kMiddle, kMiddle});
        arrow->setRotation(turn);
        // Of the four pixels that meet at the anchor, those on the arrow's side hold its tip.
        bool drawn = false;
        for (const auto& [x, y] : {std::pair{kMiddle - 1, kMiddle - 1},
                                   {kMiddle, kMiddle - 1},
                                   {kMiddle - 1, kMiddle},
                                   {kMiddle, kMiddle}}) {
            drawn = drawn || pixel(x, y) != ground;
        }
        EXPECT_TRUE(drawn) << "the tip is drawn off its anchor";
    }
}

}  // namespace
