#include <cstdlib>

#include <gmock/gmock.h>

#include "engine/render/Sprite.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

/// Pictures that stand for one thing in several places, and pictures that stand for different things side by side.
class SamePicturesTest : public PixelTest {
protected:
    static constexpr float kSame = 25;

    SamePicturesTest() {
        for (const char* page :
             {"gui_elements_0", "gui_icons_0", "gui_buttons_0", "gui_backs_0", "gui_backs_1", "windows_other_0"}) {
            SpriteFrame::loadAtlas(std::string("graphics_active_!_new_interface_") + page + ".plist");
        }
    }

    /// The mean difference of the colour channels, 0 to 255, between two pictures drawn at the same size. One glyph
    /// drawn at two sizes differs by some 5 to 20, two glyphs by 30 and more.
    float difference(const char* first, const char* second) {
        constexpr float kDrawn = 160;
        constexpr int kStep = 8;
        std::vector<uint32_t> pixels[2];
        const char* names[] = {first, second};
        for (int i = 0; i < 2; ++i) {
            SpriteFrame* frame = SpriteFrame::find(names[i]);
            EXPECT_NE(frame, nullptr) << names[i];
            if (!frame) {
                return 0;
            }
            scene_->removeAllChildren();
            auto* picture = put<Sprite>({20, 20}, frame);
            picture->setScale(kDrawn / std::max(frame->originalSize().width, frame->originalSize().height));
            for (int y = 20; y < 20 + kDrawn; y += kStep) {
                for (int x = 20; x < 20 + kDrawn; x += kStep) {
                    pixels[i].push_back(pixel(x, y));
                }
            }
        }
        long total = 0;
        for (size_t k = 0; k < pixels[0].size(); ++k) {
            for (const int shift : {0, 8, 16}) {
                total += std::abs(int(pixels[0][k] >> shift & 255) - int(pixels[1][k] >> shift & 255));
            }
        }
        return static_cast<float>(total) / static_cast<float>(pixels[0].size() * 3);
    }
};

TEST_F(SamePicturesTest, SoulsLookAlikeWhereverTheyAreCounted) {
    // The HUD's and the rivalry window's.
    EXPECT_LT(difference("icon_scull.png", "icon_souls.png"), kSame);
}

TEST_F(SamePicturesTest, TroopsAreNoDefence) {
    // A unit received or lost is drawn with the troops' picture; the shield is the defence's.
    EXPECT_GT(difference("icon_context_army.png", "hud_defence.png"), kSame);
}

TEST_F(SamePicturesTest, ThePurpleCrystalIsNeitherOreNorADiamond) {
    // A clan's price in crystals stands beside the HUD's ore and diamonds.
    for (const char* crystal : {"mini_gem_purple.png", "item_purple_crystal.png"}) {
        for (const char* other : {"mini_ore.png", "mini_gem.png"}) {
            EXPECT_GT(difference(crystal, other), kSame) << crystal << " beside " << other;
        }
    }
}

TEST_F(SamePicturesTest, TheMapsArmyButtonIsTheCitysArmyButtonAndNotItsShield) {
    // Both open the Army Centre; the city's shield beside its army button opens the garrison.
    EXPECT_LT(difference("icon_right_army.png", "hud_army.png"), kSame);
    EXPECT_GT(difference("icon_right_army.png", "hud_defence.png"), kSame);
}

TEST_F(SamePicturesTest, ARaidersStrongboxIsABoxAndNoBagOfGold) {
    // A captured camp's loot counts the boxes it brings, which hold an amount of gold known only once opened.
    EXPECT_GT(difference("dropbox_raider.png", "icon_tab_gold.png"), kSame);
}

TEST_F(SamePicturesTest, TheHelpsListsStandInTheFrameOfEveryWindow) {
    // The help's list takes its window's border from this picture: a bare sheet of paper lost the frame.
    EXPECT_LT(difference("alert_bg.png", "window_parchment.png"), kSame);
}

}  // namespace
