#include "engine/render/Sprite.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

using SpriteTest = PixelTest;

// Setting the frame that a sprite shows already leaves it as it is, so what else changed must still reach the picture.
TEST_F(SpriteTest, AFrameSetAgainKeepsWhatChangedBesideIt) {
    auto* frame = create<SpriteFrame>(texture(2, {{255, 0, 0}, {0, 0, 255}}));
    auto* sprite = put<Sprite>({}, frame);
    sprite->setScale(10);
    EXPECT_THAT(pixel(2, 2), IsColor(0xff0000));

    sprite->setFlippedX(true);
    sprite->setFrame(frame);
    EXPECT_THAT(pixel(2, 2), IsColor(0x0000ff));

    ASSERT_TRUE(sprite->reset(frame));
    sprite->setAnchor({});
    EXPECT_FALSE(sprite->isFlippedX());
    EXPECT_THAT(pixel(2, 2), IsColor(0xff0000));

    // A content size of its own gives way to the frame's.
    sprite->setContentSize({7, 7});
    sprite->setFrame(frame);
    EXPECT_EQ(sprite->contentSize(), (Size{2, 1}));
}

}  // namespace
