#include "engine/render/RenderTests.h"

using namespace renderTest;

namespace {

using DriverQueueTest = PixelTest;
using DriverQueueKeptTest = KeptFrameTest;

// A list that sends what it has to GL part way, as it does when a label in it shows a letter that the glyphs' page has
// not had yet, or when something in it is clipped by its shape, leaves GL's scissor at the list: what comes after the
// list must still show beside it.
TEST_F(DriverQueueTest, WhatFollowsAScissorThatSentItsBatchesPartWayShowsBesideIt) {
    /// Changes a texel of its texture as it is drawn, as the glyphs' page does when it takes a new letter.
    class Updating : public Node {
    public:
        explicit Updating(Texture* texture) : texture_(texture) { texture->bind(); }
        void draw(Renderer&) override {
            const uint8_t texel[] = {0, 0, 255, 255};
            texture_->update(0, 0, 1, 1, texel);
        }

    private:
        Ref<Texture> texture_;
    };
    const struct {
        const char* sends;
        std::function<Node*()> make;
    } cases[] = {{"a texture that changes", [&] { return create<Updating>(texture(1, {kB})); }},
                 {"a shape that clips", [&] {
                      auto* clip = create<ClippingNode>(create<ColorLayer>(kB, Size{10, 10}));
                      clip->addChild(create<ColorLayer>(kB, Size{20, 20}));
                      return clip;
                  }}};
    for (const auto& [sends, make] : cases) {
        SCOPED_TRACE(sends);
        scene_->removeAllChildren();
        auto* list = add<Scissored>(Rect{0, 0, 50, 50});
        list->addChild(create<ColorLayer>(kR, Size{40, 40}));
        list->addChild(make());
        // Beside the list and over it, the last of one colour, as a window's buttons come after its input.
        put<ColorLayer>({100, 100}, kG, Size{50, 50});
        put<ColorLayer>({20, 20}, kG, Size{60, 60});
        EXPECT_THAT(pixel(120, 120), IsColor(0x00ff00));
        EXPECT_THAT(pixel(70, 70), IsColor(0x00ff00));
        EXPECT_THAT(pixel(45, 45), IsColor(0x00ff00));
        EXPECT_THAT(pixel(10, 35), IsColor(0xff0000));
    }
}

TEST_F(DriverQueueKeptTest, BatchesOfOneMaterialThatOnlyBatchesDrawingNothingAnewCameBetweenGoOutAsOneCall) {
    Renderer& renderer = Renderer::instance();
    for (const bool inWindow : {true, false}) {
        // A red picture that moves at the upper left corner; a blue one far from it; and a large red one over the
        // blue one, which cannot join the first red one's batch past it, reaching the corner. Drawn anew there, the
        // blue batch has nothing to draw, and the two red ones meet.
        scene_->removeAllChildren();
        Texture* red = texture(1, {{200, 0, 0, 200}});
        auto* moving = put<Sprite>({10, 10}, red);
        moving->setScale(14);
        put<Sprite>({120, 120}, texture(1, {{0, 0, 200, 128}}))->setScale(40);
        put<Sprite>({30, 30}, red)->setScale(110);
        renderer.setWindowKeepsPixels(inWindow);
        renderer.setKeepingFrames(true);
        std::vector<Image> kept;
        std::vector<int> calls;
        for (int frame = 0; frame < 6; ++frame) {
            moving->setPosition({10 + static_cast<float>(frame % 2) * 3.5f, 10});
            kept.push_back(window_.screenshot());
            calls.push_back(renderer.drawCalls());
            window_.present();
        }
        renderer.setKeepingFrames(false);
        for (int frame = 0; frame < 6; ++frame) {
            moving->setPosition({10 + static_cast<float>(frame % 2) * 3.5f, 10});
            EXPECT_TRUE(window_.screenshot().pixels == kept[frame].pixels) << inWindow << " " << frame;
        }

        // Drawn whole, three calls; after that, the corner in one call, and the copy of a picture to the window.
        EXPECT_EQ(calls.front(), 3) << inWindow;
        EXPECT_THAT(std::vector(calls.begin() + 2, calls.end()), testing::Each(inWindow ? 1 : 2)) << inWindow;
    }
}

TEST_F(DriverQueueTest, AHandOverOfMoreQuadsThanOneCallReachesDrawsThemAll) {
    // Two pages of 12,000 dots each, the second over the first: more than 16-bit indices reach in one go.
    Texture* pages[] = {texture(1, {kR}), texture(1, {kB})};
    constexpr int kDots = 12000;
    for (Texture* page : pages) {
        for (int i = 0; i < kDots; ++i) {
            put<Sprite>({static_cast<float>(i % 120), static_cast<float>(i / 120)}, page);
        }
    }
    put<Sprite>({150, 150}, pages[0])->setScale(10);

    const BothWays frames = drawBothWays(window_);

    EXPECT_TRUE(frames.joined.pixels == frames.inOrder.pixels);
    EXPECT_THAT(pixel(0, 0), IsColor(0x0000ff));
    EXPECT_THAT(pixel(119, 99), IsColor(0x0000ff));
    EXPECT_THAT(pixel(155, 155), IsColor(0xff0000));
    EXPECT_THAT(pixel(130, 50), IsColor(0x000000));
}

// Each frame's vertices differ from those of the frame before and are those of the frame before that, and a kept frame
// draws a mask between them: the buffer that the calls draw from must hold this frame's vertices every time.
TEST_F(DriverQueueKeptTest, EveryFrameDrawsItsOwnVerticesWhereTheFrameBeforeDrewOthers) {
    Renderer& renderer = Renderer::instance();
    for (const auto& [keeping, masking] : {std::pair{false, false}, {true, false}, {true, true}}) {
        scene_->removeAllChildren();
        Texture* page = texture(1, {kW});
        for (int i = 0; i < 20; ++i) {
            put<Sprite>({static_cast<float>(i % 5) * 40, 150 + static_cast<float>(i / 5) * 10}, page)->setScale(8);
        }
        auto* near = put<Sprite>({10, 10}, texture(1, {kR}));
        auto* far = put<Sprite>({170, 100}, texture(1, {kB}));
        for (Sprite* sprite : {near, far}) {
            sprite->setScale(20);
        }
        renderer.setMaskingAreas(masking);
        renderer.setKeepingFrames(keeping);
        for (int frame = 0; frame < 8; ++frame) {
            const bool across = frame % 2 == 1;
            near->setPosition({across ? 60.0f : 10.0f, 10});
            far->setPosition({170, across ? 40.0f : 100.0f});
            const Image shot = window_.screenshot();
            const auto at = [&](int x, int y) {
                const Rgba color = shot.at(x, kSide - 1 - y);
                return uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | color.b;
            };
            EXPECT_THAT(at(across ? 70 : 20, 20), IsColor(0xff0000)) << keeping << masking << " " << frame;
            EXPECT_THAT(at(across ? 20 : 70, 20), IsColor(0x000000)) << keeping << masking << " " << frame;
            EXPECT_THAT(at(180, across ? 50 : 110), IsColor(0x0000ff)) << keeping << masking << " " << frame;
            EXPECT_THAT(at(180, across ? 110 : 50), IsColor(0x000000)) << keeping << masking << " " << frame;
            EXPECT_THAT(at(2, 152), IsColor(0xffffff)) << keeping << masking << " " << frame;
            window_.present();
        }
    }
    renderer.setMaskingAreas(false);
}

}  // namespace
