#include <gmock/gmock.h>

#include "engine/render/Sprite.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

/// The pictures of the help rows that the army centre, the army window and the target finder list side by side.
class DescriptionIconsTest : public PixelTest {
protected:
    DescriptionIconsTest() {
        for (const char* page : {"graphics_active_!_new_interface_gui_elements_0.plist",
                                 "graphics_active_!_new_interface_gui_icons_0.plist",
                                 "graphics_active_!_new_interface_gui_backs_0.plist"}) {
            SpriteFrame::loadAtlas(page);
        }
    }
};

TEST_F(DescriptionIconsTest, EveryExpeditionRowsPictureHasItsRoundFrame) {
    constexpr float kDrawn = 100;
    for (const char* name : {"icon_drop.png", "icon_army_expedition.png", "icon_expedition.png"}) {
        SCOPED_TRACE(name);
        SpriteFrame* frame = SpriteFrame::find(name);
        ASSERT_NE(frame, nullptr);
        scene_->removeAllChildren();
        auto* icon = put<Sprite>({50, 50}, frame);
        icon->setScale(kDrawn / frame->originalSize().width);
        // The round frame runs through the middle of each side; the ground around the disc stays bare.
        for (const auto& [x, y] : {std::pair{53, 100}, std::pair{147, 100}, std::pair{100, 53}, std::pair{100, 147}}) {
            EXPECT_NE(pixel(x, y), 0u) << "no frame at " << x << "," << y;
        }
        EXPECT_EQ(pixel(52, 52), 0u) << "the corner is drawn over";
    }
}

}  // namespace
