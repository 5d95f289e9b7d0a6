#include <gmock/gmock.h>

#include "engine/render/NineSlice.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

/// The flags that tell how the clan stands with a fortress type, upright beside the type's row.
class FortressFlagsTest : public PixelTest {
protected:
    FortressFlagsTest() {
        for (const char* page :
             {"gui_elements_0", "gui_icons_0", "gui_buttons_0", "gui_backs_0", "gui_backs_1", "windows_other_0"}) {
            SpriteFrame::loadAtlas(std::string("graphics_active_!_new_interface_") + page + ".plist");
        }
    }
};

TEST_F(FortressFlagsTest, EachHangsFromItsRodAndEndsInANotchAtTheRowsSize) {
    // The row stretches each flag to 44 by 150 points; here its lower left corner stands at (78, 25).
    constexpr float kLeft = 78, kFoot = 25, kWidth = 44, kHeight = 150;
    const auto at = [&](float x, float y) { return pixel(static_cast<int>(kLeft + x), static_cast<int>(kFoot + y)); };
    for (const char* name : {"morwick_flag.png", "morwick_flag_red.png", "morwick_flag_green.png"}) {
        SCOPED_TRACE(name);
        SpriteFrame* frame = SpriteFrame::find(name);
        ASSERT_NE(frame, nullptr);
        scene_->removeAllChildren();
        const uint32_t ground = pixel(5, 5);
        put<NineSlice>({kLeft, kFoot}, frame)->setPreferredSize({kWidth, kHeight});
        // The notch at the foot lets the ground show between the flag's two points.
        EXPECT_THAT(at(kWidth / 2, 3), IsColor(ground)) << "no notch at the foot";
        for (const float x : {8.f, kWidth - 8}) {
            EXPECT_THAT(at(x, 8), testing::Not(IsColor(ground))) << "a point of the foot at " << x;
            EXPECT_THAT(at(x, kHeight / 2), testing::Not(IsColor(ground))) << "the cloth at " << x;
        }
        EXPECT_THAT(at(kWidth / 2, kHeight / 2), testing::Not(IsColor(ground))) << "the cloth's middle";
        EXPECT_THAT(at(kWidth / 2, kHeight - 4), testing::Not(IsColor(ground))) << "the rod at the head";
    }
}

}  // namespace
