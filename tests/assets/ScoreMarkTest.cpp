#include <cstdlib>
#include <vector>

#include "engine/render/Sprite.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

/// The mark that stands beside a league row's score, which the player must not take for a button.
class ScoreMarkTest : public PixelTest {
protected:
    ScoreMarkTest() {
        for (const char* page : {"graphics_active_!_new_interface_gui_elements_0.plist",
                                 "graphics_active_!_new_interface_gui_icons_0.plist",
                                 "graphics_active_!_new_interface_gui_buttons_0.plist",
                                 "graphics_active_!_new_interface_gui_backs_0.plist"}) {
            SpriteFrame::loadAtlas(page);
        }
    }

    /// The picture drawn 100 points wide, read on a grid of 10 by 10.
    std::vector<uint32_t> drawn(const char* name) {
        SpriteFrame* frame = SpriteFrame::find(name);
        EXPECT_NE(frame, nullptr) << name;
        std::vector<uint32_t> samples;
        if (!frame) {
            return samples;
        }
        scene_->removeAllChildren();
        put<Sprite>({50, 50}, frame)->setScale(100 / frame->originalSize().width);
        for (int y = 55; y < 150; y += 10) {
            for (int x = 55; x < 150; x += 10) {
                samples.push_back(pixel(x, y));
            }
        }
        return samples;
    }
};

TEST_F(ScoreMarkTest, IsNotThePictureOfAButtonThatTheCityShows) {
    const std::vector<uint32_t> mark = drawn("icon_point.png");
    // The daily event's button and the letter's revenge button are the ones that a target is drawn on.
    for (const char* button : {"ico_hud_daily_event.png", "ico_mail_revenge.png"}) {
        SCOPED_TRACE(button);
        const std::vector<uint32_t> other = drawn(button);
        ASSERT_EQ(other.size(), mark.size());
        int alike = 0;
        for (size_t index = 0; index < mark.size(); ++index) {
            const auto channel = [](uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 255); };
            int distance = 0;
            for (const int shift : {0, 8, 16}) {
                distance += std::abs(channel(mark[index], shift) - channel(other[index], shift));
            }
            alike += distance < 48;
        }
        EXPECT_LT(alike, 70) << "of 100 points, the mark looks like the button at " << alike;
    }
}

}  // namespace
