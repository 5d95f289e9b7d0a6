#include "engine/render/RenderTests.h"

using namespace renderTest;

namespace {

const auto kFew = testing::AllOf(testing::Gt(0), testing::Lt(0.3));

TEST_F(KeptFrameTest, AKeptPictureDrawsAnewOnlyWhereItDiffersAndShowsWhatAWholeFrameWould) {
    Renderer& renderer = Renderer::instance();
    renderer.setWindowKeepsPixels(false);
    renderer.setKeepingFrames(true);
    std::vector<float> redrawn;
    for (const auto& [name, change] : buildScene()) {
        change();
        const Image kept = window_.screenshot();
        redrawn.push_back(renderer.redrawnShare());
        if (name.starts_with("unchanged")) {
            EXPECT_EQ(renderer.drawCalls(), 1) << name;
        }
        renderer.setKeepingFrames(false);
        const Image whole = window_.screenshot();
        renderer.setKeepingFrames(true);
        EXPECT_TRUE(kept.pixels == whole.pixels) << name;
    }

    // The first frame and those with a stencil are drawn whole into the window, the frames after them and the one
    // after the texels changed whole into the kept picture; the rest draw a few of the 49 tiles anew, or none.
    EXPECT_THAT(redrawn, testing::ElementsAre(1, 1, 0, kFew, kFew, kFew, 1, 0, kFew, kFew, 1, 1, 1, 0));
}

TEST_F(KeptFrameTest, AWindowThatKeepsItsPixelsKeepsTheFramesAcrossItsSwaps) {
    Renderer& renderer = Renderer::instance();
    for (const bool early : {false, true}) {
        renderer.setEarlyHandOff(early);
        renderer.setKeepingFrames(true);
        std::vector<Image> kept;
        std::vector<float> redrawn;
        for (const auto& [name, change] : buildScene()) {
            change();
            kept.push_back(window_.screenshot());
            redrawn.push_back(renderer.redrawnShare());
            if (name.starts_with("unchanged")) {
                EXPECT_EQ(renderer.drawCalls(), 0) << name << early;
            }
            window_.present();
        }
        renderer.setKeepingFrames(false);
        size_t frame = 0;
        for (const auto& [name, change] : buildScene()) {
            change();
            EXPECT_TRUE(window_.screenshot().pixels == kept[frame++].pixels) << name << early;
        }

        // The first frame, those with a stencil, the one after them and the one after the texels changed are drawn
        // whole; the rest draw a few of the 49 tiles anew, or none. Handing over early, the second frame sends its
        // ground at once, as the first differed wholly from nothing, and is drawn whole into the window, which holds
        // it for the next one.
        EXPECT_THAT(redrawn, testing::ElementsAre(1, early ? 1 : 0, 0, kFew, kFew, kFew, 1, 0, kFew, kFew, 1, 1, 1, 0))
            << early;
    }
    renderer.setEarlyHandOff(false);
}

TEST_F(KeptFrameTest, AKeptFrameTakesNoMoreCallsThanTheFrameDrawnWhole) {
    Renderer& renderer = Renderer::instance();
    for (const bool inWindow : {false, true}) {
        // One batch: a ground and two pictures of one texture, which change in tiles apart.
        scene_->removeAllChildren();
        Texture* page = texture(1, {kW});
        put<Sprite>({0, 0}, page)->setScale(kSide);
        auto* low = put<Sprite>({10, 10}, page);
        auto* high = put<Sprite>({80, 80}, page);
        for (Sprite* sprite : {low, high}) {
            sprite->setScale(20);
            sprite->setColor(kB.color());
        }
        renderer.setWindowKeepsPixels(inWindow);
        renderer.setKeepingFrames(true);
        window_.screenshot();
        window_.screenshot();
        low->setColor(kR.color());
        high->setOpacity(100);
        const Image kept = window_.screenshot();
        const int calls = renderer.drawCalls();
        const float redrawn = renderer.redrawnShare();
        renderer.setKeepingFrames(false);
        const Image whole = window_.screenshot();

        // The batch, in one area round both changes, at most a tile more on each side, and the copy of a picture to
        // the window.
        constexpr float kTile = FrameDamage::kTile;
        EXPECT_EQ(calls, inWindow ? 1 : 2) << inWindow;
        EXPECT_THAT(redrawn, testing::AllOf(testing::Ge(90.0f * 90 / (kSide * kSide)),
                                            testing::Le((90 + 2 * kTile) * (90 + 2 * kTile) / (kSide * kSide))))
            << inWindow;
        EXPECT_TRUE(kept.pixels == whole.pixels) << inWindow;
    }
}

// What the frame before drew, kept to find the damage against, stays as that frame drew it while the next frame's
// batches are filled: frames whose batches grow, shrink, come and go, drawn kept and then whole.
TEST_F(KeptFrameTest, FramesWhoseBatchesComeGoAndChangeInSizeShowWhatFramesDrawnWholeShow) {
    Renderer& renderer = Renderer::instance();
    for (const auto& [inWindow, masking] : {std::pair{true, false}, {false, false}, {true, true}}) {
        scene_->removeAllChildren();
        const std::array<Texture*, 3> pages{texture(1, {{200, 0, 0, 200}}), texture(1, {{0, 200, 0, 200}}),
                                            texture(1, {{0, 0, 200, 200}})};
        // Each overlaps the next, so that pictures of other pages between them split their page's batches.
        std::vector<Sprite*> pictures;
        for (int i = 0; i < 60; ++i) {
            Sprite* picture = put<Sprite>({4 + static_cast<float>(i % 20) * 9.5f,
                                           20 + static_cast<float>(i / 20) * 60 + static_cast<float>(i % 3) * 6},
                                          pages[static_cast<size_t>((i / 4 + i / 20) % 3)]);
            picture->setScale(12);
            pictures.push_back(picture);
        }
        const auto change = [&](int frame) {
            // A few a frame: those of one column, and one more, each of which joins or splits batches as it goes.
            for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
                pictures[static_cast<size_t>(i)]->setVisible(i % 20 != frame % 20 && i != frame * 7 % 60);
            }
        };
        renderer.setMaskingAreas(masking);
        renderer.setWindowKeepsPixels(inWindow);
        std::vector<float> redrawn;
        keepAndDrawWhole(24, change, redrawn, std::to_string(inWindow) + std::to_string(masking));
        // Some were drawn anew only in part, from what the frame before drew.
        EXPECT_THAT(redrawn, testing::Contains(testing::Lt(0.9))) << inWindow << masking;
    }
    renderer.setMaskingAreas(false);
}

TEST_F(KeptFrameTest, AreasThatNoOpaqueGroundCoversAreClearedToTheClearColourAsAWholeFrameClearsThem) {
    Renderer& renderer = Renderer::instance();
    // No ground: what the changes uncover shows the clear colour, its alpha too, and the pictures blend over it.
    auto* low = put<Sprite>({10.5f, 20.25f}, texture(1, {{0, 0, 200, 128}}));
    low->setScale(30);
    auto* high = put<Sprite>({150, 140}, texture(2, {kR, kG, kB, {255, 255, 255, 60}}));
    high->setScale(12.3f);
    put<Sprite>({60, 60}, texture(1, {{90, 0, 0, 90}}))->setScale(70);
    Rgba clear;
    const auto frame = [&] {
        renderer.render({.viewport = {{}, {kSide, kSide}}, .size = {kSide, kSide}}, clear,
                        [&] { scene_->visit(renderer); });
        return renderer.readPixels({kSide, kSide});
    };
    // Changes drawn anew in one area, and in two apart: where the moved picture was and where it is.
    const std::vector<std::function<void()>> changes{
        [] {},
        [=] {
            high->setPosition({140.5f, 150});
        },
        [=] {
            low->setPosition({130, 12});
        },
        [=] { high->setOpacity(100); },
    };
    for (const auto& [inWindow, alpha] : {std::pair{false, 200}, {true, 200}, {false, 255}, {true, 255}}) {
        clear = {40, 80, 120, static_cast<uint8_t>(alpha)};
        renderer.setWindowKeepsPixels(inWindow);
        low->setPosition({10.5f, 20.25f});
        high->setPosition({150, 140});
        high->setOpacity(255);
        renderer.setKeepingFrames(true);
        frame();
        frame();
        for (size_t i = 0; i < changes.size(); ++i) {
            changes[i]();
            const Image kept = frame();
            const float redrawn = renderer.redrawnShare();
            renderer.setKeepingFrames(false);
            const Image whole = frame();
            renderer.setKeepingFrames(true);
            EXPECT_TRUE(kept.pixels == whole.pixels) << inWindow << " " << alpha << " " << i;
            EXPECT_LT(redrawn, i == 0 ? 0.01 : 0.5) << inWindow << " " << alpha << " " << i;
            // A frame drawn whole between the kept ones leaves the next one to be drawn whole.
            frame();
        }
    }
}

TEST_F(KeptFrameTest, AnAreaThatItsFirstQuadCoversOpaquelyIsDrawnWithoutAClear) {
    Renderer& renderer = Renderer::instance();
    for (const bool inWindow : {true, false}) {
        // An opaque ground under one of two pictures that move, and pictures of their own pages in the corners, which
        // keep the two areas cheaper than their box.
        scene_->removeAllChildren();
        for (const Point corner : {Point{0, 180}, Point{180, 0}, Point{180, 180}}) {
            put<Sprite>(corner, texture(1, {kB}))->setScale(10);
        }
        put<Sprite>({10, 10}, texture(1, {kG}))->setScale(60);
        Texture* page = texture(1, {{200, 0, 0, 200}});
        // Each moves within one tile of any size from 8 pixels up.
        auto* grounded = put<Sprite>({41, 41}, page);
        auto* bare = put<Sprite>({137, 137}, page);
        for (Sprite* sprite : {grounded, bare}) {
            sprite->setScale(4);
        }
        renderer.setWindowKeepsPixels(inWindow);
        renderer.setKeepingFrames(true);
        window_.screenshot();
        window_.screenshot();
        grounded->setPosition({42, 41});
        bare->setPosition({138, 137});
        const Image kept = window_.screenshot();
        const int calls = renderer.drawCalls();
        const float redrawn = renderer.redrawnShare();
        renderer.setKeepingFrames(false);
        const Image whole = window_.screenshot();

        // The ground and the pictures' batch in the grounded one's area, their batch in the other one's, which a
        // clear through its scissor clears alone; and the copy of a picture to the window.
        EXPECT_EQ(calls, inWindow ? 3 : 4) << inWindow;
        constexpr float kTile = FrameDamage::kTile;
        EXPECT_FLOAT_EQ(redrawn, 2 * kTile * kTile / (kSide * kSide)) << inWindow;
        EXPECT_TRUE(kept.pixels == whole.pixels) << inWindow;
    }
}

TEST_F(KeptFrameTest, AnAreasFirstQuadIsAskedAnewWhetherItIsOpaqueWhereItsTextureRectangleOrItsTexelsDiffer) {
    Renderer& renderer = Renderer::instance();
    // A page whose left half is opaque and whose right half is not, which two grounds show a part of each.
    const Rgba veil{0, 60, 0, 60};
    std::vector<Rgba> halves;
    for (int texel = 0; texel < 16 * 4; ++texel) {
        halves.push_back(texel % 16 < 8 ? kG : veil);
    }
    for (const bool inWindow : {true, false}) {
        scene_->removeAllChildren();
        Texture* page = texture(16, halves);
        put<Sprite>({0, 0}, page, Rect{{0, 0}, {4, 4}})->setScale(20);
        put<Sprite>({96, 0}, page, Rect{{12, 0}, {4, 4}})->setScale(20);
        // A picture that moves over each ground, and pictures of their own pages in the corners, which keep the two
        // areas cheaper than their box.
        for (const Point corner : {Point{0, 180}, Point{180, 180}}) {
            put<Sprite>(corner, texture(1, {kB}))->setScale(10);
        }
        Texture* ink = texture(1, {{200, 0, 0, 200}});
        auto* left = put<Sprite>({30, 30}, ink);
        auto* right = put<Sprite>({130, 30}, ink);
        for (Sprite* sprite : {left, right}) {
            sprite->setScale(10);
        }
        renderer.setWindowKeepsPixels(inWindow);
        renderer.setKeepingFrames(true);
        const auto moveAndCompare = [&](float by, const std::string& when) {
            window_.screenshot();
            window_.screenshot();
            left->setPosition({30 + by, 30});
            right->setPosition({130 + by, 30});
            const Image kept = window_.screenshot();
            renderer.setKeepingFrames(false);
            const Image whole = window_.screenshot();
            renderer.setKeepingFrames(true);
            EXPECT_TRUE(kept.pixels == whole.pixels) << inWindow << " " << when;
        };
        moveAndCompare(4, "the right ground over the page's clear half");
        // The opaque half made clear too.
        const std::vector<uint8_t> veiled = [&] {
            std::vector<uint8_t> bytes;
            for (int texel = 0; texel < 8 * 4; ++texel) {
                bytes.insert(bytes.end(), {veil.r, veil.g, veil.b, veil.a});
            }
            return bytes;
        }();
        page->update(0, 0, 8, 4, veiled);
        moveAndCompare(-4, "the left ground's texels made clear");
    }
}

TEST_F(KeptFrameTest, AreasClearedTogetherAfterAnAddedPictureTakeTheClearColourAsItIs) {
    Renderer& renderer = Renderer::instance();
    // Two batches apart, each changing in its own area, the added one drawn last in every frame.
    auto* low = put<Sprite>({10, 20}, texture(1, {{0, 0, 200, 128}}));
    low->setScale(30);
    auto* added = put<Sprite>({150, 140}, texture(1, {{90, 40, 0, 255}}));
    added->setScale(30);
    added->setBlend(Blend::Additive);
    const auto frame = [&] {
        renderer.render({.viewport = {{}, {kSide, kSide}}, .size = {kSide, kSide}}, {40, 80, 120, 255},
                        [&] { scene_->visit(renderer); });
        return renderer.readPixels({kSide, kSide});
    };
    renderer.setKeepingFrames(true);
    frame();
    frame();
    low->setPosition({14, 20});
    added->setPosition({150, 136});
    const Image kept = frame();
    const int calls = renderer.drawCalls();
    renderer.setKeepingFrames(false);
    const Image whole = frame();

    // The clear of both areas, and each batch in its own.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(kept.pixels == whole.pixels);
}

TEST_F(KeptFrameTest, BatchesThatChangePlacesDrawAnewOnlyWhereTheyOverlapWhatTheyPass) {
    Renderer& renderer = Renderer::instance();
    // Two pictures of each of two pages apart, and a third page's picture over a corner of one of them.
    Texture* first = texture(1, {kR});
    Texture* second = texture(1, {{0, 0, 200, 200}});
    std::array<Sprite*, 2> firsts{put<Sprite>({10, 10}, first), put<Sprite>({10, 100}, first)};
    std::array<Sprite*, 2> seconds{put<Sprite>({100, 10}, second), put<Sprite>({100, 100}, second)};
    Sprite* over = put<Sprite>({113.5f, 113.5f}, texture(1, {{0, 90, 0, 160}}));
    for (Sprite* sprite : {firsts[0], firsts[1], seconds[0], seconds[1], over}) {
        sprite->setScale(20);
    }
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"first", [] {}},
        {"second", [] {}},
        {"the first page's batch after the others",
         [&] {
             for (Sprite* sprite : firsts) {
                 sprite->setZOrder(1);
             }
         }},
        {"and back",
         [&] {
             for (Sprite* sprite : firsts) {
                 sprite->setZOrder(0);
             }
         }},
        {"a picture of the second page above the one over it", [&] { seconds[1]->setZOrder(2); }},
    };
    renderer.setWindowKeepsPixels(false);
    renderer.setKeepingFrames(true);
    std::vector<float> redrawn;
    for (const auto& [name, change] : changes) {
        change();
        const Image kept = window_.screenshot();
        redrawn.push_back(renderer.redrawnShare());
        renderer.setKeepingFrames(false);
        const Image whole = window_.screenshot();
        renderer.setKeepingFrames(true);
        EXPECT_TRUE(kept.pixels == whole.pixels) << name;
    }

    // The first two frames are drawn whole; the batches that pass others overlapping nowhere draw nothing anew, and
    // the raised picture the tile of its overlap alone, which lies in one tile of any size from 8 pixels up.
    constexpr float kTile = FrameDamage::kTile;
    EXPECT_THAT(redrawn, testing::ElementsAre(1, 1, 0, 0, testing::FloatEq(kTile * kTile / (kSide * kSide))));
}

TEST_F(KeptFrameTest, ChangesApartAreDrawnThroughAMaskOfTheirTilesWithThePixelsOfFramesDrawnWhole) {
    Renderer& renderer = Renderer::instance();
    renderer.setMaskingAreas(true);
    for (const auto& [inWindow, grounded] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        // A hundred pictures all over the window, three that change at its corners, one of them only once, and a
        // veil over them all, which each frame draws again over the changes.
        scene_->removeAllChildren();
        if (grounded) {
            put<Sprite>({0, 0}, texture(1, {kG}))->setScale(kSide);
        }
        Texture* page = texture(2, {kR, kG, kB, {255, 255, 255, 60}});
        for (int i = 0; i < 100; ++i) {
            put<Sprite>({3.5f + static_cast<float>(i % 10) * 19.7f, 2.25f + static_cast<float>(i / 10) * 19.7f}, page)
                ->setScale(6.5f);
        }
        Texture* dots = texture(1, {{200, 0, 0, 200}});
        std::array<Sprite*, 3> changing{};
        for (size_t i = 0; i < changing.size(); ++i) {
            changing[i] = put<Sprite>({12, 12}, dots);
            changing[i]->setScale(14);
        }
        put<Sprite>({0, 0}, texture(1, {{0, 0, 60, 60}}))->setScale(kSide);
        const auto change = [&](int frame) {
            const float step = static_cast<float>(frame % 2) * 3.5f;
            changing[0]->setPosition({12 + step, 12});
            changing[1]->setPosition({170, 170 - step});
            changing[2]->setPosition({12, 170});
            changing[2]->setOpacity(frame < 2 ? 255 : 120);
        };
        renderer.setWindowKeepsPixels(inWindow);
        // More frames than the mask has values, so that the one changed once meets its value again.
        std::vector<float> redrawn;
        keepAndDrawWhole(140, change, redrawn, std::to_string(inWindow) + std::to_string(grounded));

        // After the first frames, only the few tiles of the changes, where one box round them would be most of the
        // window.
        EXPECT_THAT(std::vector(redrawn.begin() + 2, redrawn.end()), testing::Each(testing::Lt(0.2)))
            << inWindow << grounded;
    }
    renderer.setMaskingAreas(false);
}

// As the mask's values come round, the stencil is cleared without a draw of its own: the frame then takes the calls
// of every other, and its pixels stay those of the frame drawn whole.
TEST_F(KeptFrameTest, TheMasksValuesComeRoundWithoutADrawOfTheirOwn) {
    Renderer& renderer = Renderer::instance();
    renderer.setMaskingAreas(true);
    renderer.setWindowKeepsPixels(true);
    const std::function<void(int)> change = putVeiledChanges();
    renderer.setKeepingFrames(true);
    // More frames than the mask has values.
    constexpr int kFrames = 140;
    std::vector<Image> kept;
    std::vector<int> calls;
    for (int frame = 0; frame < kFrames; ++frame) {
        change(frame);
        kept.push_back(window_.screenshot());
        if (frame >= 2) {
            EXPECT_LT(renderer.redrawnShare(), 0.2) << frame;
            calls.push_back(renderer.drawCalls());
        }
        window_.present();
    }
    renderer.setKeepingFrames(false);
    EXPECT_THAT(calls, testing::Each(calls[0]));
    for (int frame = 0; frame < kFrames; ++frame) {
        change(frame);
        ASSERT_TRUE(window_.screenshot().pixels == kept[frame].pixels) << frame;
    }
    renderer.setMaskingAreas(false);
}

// Over an opaque ground the mask writes no colour, and is drawn only where its tiles differ from the mask before: a
// frame that marks the tiles of the frame before takes no call for its mask, and one after a change elsewhere takes a
// call to take that change's tiles out. Every frame's pixels stay those of the frame drawn whole.
TEST_F(KeptFrameTest, AMaskOverAnOpaqueGroundIsDrawnWhereItsTilesDifferFromTheMaskBefore) {
    Renderer& renderer = Renderer::instance();
    renderer.setMaskingAreas(true);
    renderer.setWindowKeepsPixels(true);
    put<Sprite>({0, 0}, texture(1, {kG}))->setScale(kSide);
    Texture* page = texture(2, {kR, kG, kB, {255, 255, 255, 60}});
    for (int i = 0; i < 100; ++i) {
        put<Sprite>({3.5f + static_cast<float>(i % 10) * 19.7f, 2.25f + static_cast<float>(i / 10) * 19.7f}, page)
            ->setScale(6.5f);
    }
    Texture* dots = texture(1, {{200, 0, 0, 200}});
    std::array<Sprite*, 3> tinted{put<Sprite>({12, 12}, dots), put<Sprite>({170, 170}, dots),
                                  put<Sprite>({12, 170}, dots)};
    for (Sprite* sprite : tinted) {
        sprite->setScale(14);
    }
    Sprite* moved = put<Sprite>({170, 12}, dots);
    moved->setScale(14);
    put<Sprite>({0, 0}, texture(1, {{0, 0, 60, 60}}))->setScale(kSide);
    // The tinted pictures change in every frame, in the same tiles, at three corners; the moved one in every fourth,
    // at the fourth corner, and back in the next fourth.
    const auto change = [&](int frame) {
        for (Sprite* sprite : tinted) {
            sprite->setOpacity(frame % 2 == 0 ? 255 : 120);
        }
        moved->setPosition({170, frame % 8 < 4 ? 12.f : 15.5f});
    };
    renderer.setKeepingFrames(true);
    constexpr int kFrames = 24;
    std::vector<Image> kept;
    std::array<std::vector<int>, 4> calls;
    for (int frame = 0; frame < kFrames; ++frame) {
        change(frame);
        kept.push_back(window_.screenshot());
        if (frame >= 4) {
            EXPECT_LT(renderer.redrawnShare(), 0.2) << frame;
            calls[frame % 4].push_back(renderer.drawCalls());
        }
        window_.present();
    }
    renderer.setKeepingFrames(false);
    for (int frame = 0; frame < kFrames; ++frame) {
        change(frame);
        ASSERT_TRUE(window_.screenshot().pixels == kept[frame].pixels) << frame;
    }
    for (const std::vector<int>& each : calls) {
        EXPECT_THAT(each, testing::Each(each[0]));
    }
    EXPECT_EQ(calls[3][0], calls[2][0]);
    EXPECT_EQ(calls[1][0], calls[2][0] + 1);
    renderer.setMaskingAreas(false);
}

// The stencil beyond the box round the marked tiles holds every value that a mask can take, as one left there by
// whatever else drew into the window could: the frame's pixels there stay those of the frame drawn whole.
TEST_F(KeptFrameTest, AMaskDrawsNothingBeyondTheBoxRoundItsTiles) {
    Renderer& renderer = Renderer::instance();
    renderer.setMaskingAreas(true);
    renderer.setWindowKeepsPixels(true);
    // A hundred pictures over the clear colour, two changes at opposite corners, and a veil over them all that each
    // frame draws again, which would darken any pixel drawn twice. The box round the changes' tiles leaves out the
    // window's last eight columns.
    const std::function<void(int)> change = putVeiledChanges();
    const auto spoilStencil = [] {
        glEnable(GL_SCISSOR_TEST);
        for (int value = 0; value < 256; ++value) {
            glScissor(kSide - 8 + value % 8, 100 + value / 8, 1, 1);
            glClearStencil(value);
            glClear(GL_STENCIL_BUFFER_BIT);
        }
        glClearStencil(0);
        glDisable(GL_SCISSOR_TEST);
    };
    renderer.setKeepingFrames(true);
    constexpr int kFrames = 6;
    std::vector<Image> kept;
    for (int frame = 0; frame < kFrames; ++frame) {
        change(frame);
        kept.push_back(window_.screenshot());
        EXPECT_LT(renderer.redrawnShare(), frame < 2 ? 1.1 : 0.2) << frame;
        window_.present();
        spoilStencil();
    }
    renderer.setKeepingFrames(false);
    for (int frame = 0; frame < kFrames; ++frame) {
        change(frame);
        EXPECT_TRUE(window_.screenshot().pixels == kept[frame].pixels) << frame;
    }
    renderer.setMaskingAreas(false);
}

// Through the mask, a picture whose every part in the marked tiles an opaque panel drawn after it holds is left out,
// with its batch's call; one that shows in a marked tile beyond the panel's edge is drawn. The frames' pixels stay
// those of the frames drawn whole, and a panel that lets the least through hides nothing.
TEST_F(KeptFrameTest, WhatALaterOpaquePanelHidesInTheMarkedTilesIsLeftOut) {
    Renderer& renderer = Renderer::instance();
    renderer.setMaskingAreas(true);
    renderer.setWindowKeepsPixels(true);
    std::vector<int> calls[2];
    for (const int alpha : {255, 254}) {
        scene_->removeAllChildren();
        const std::function<void(int)> veiled = putVeiledChanges();
        // Under the panel, reaching beyond its upper edge, where no tile changes; reaching beyond its left edge into
        // the tiles of a square that moves across that edge; the square; the panel.
        auto* under = put<Sprite>({102, 110}, texture(1, {{0, 200, 0, 255}}));
        under->setScaleX(48);
        under->setScaleY(80);
        put<Sprite>({80, 110}, texture(1, {{200, 200, 0, 255}}))->setScale(40);
        // The square reaches beyond the picture before the panel, so that only the panel holds what lies under it
        // in the square's tiles, whatever their size.
        auto* square = put<Sprite>({92, 120}, texture(1, {{0, 0, 200, 255}}));
        square->setScaleX(34);
        square->setScaleY(14);
        put<Sprite>({100, 100}, texture(1, {{90, 30, 30, static_cast<uint8_t>(alpha)}}))->setScale(64);
        const auto change = [&](int frame) {
            veiled(frame);
            square->setPosition({92 + static_cast<float>(frame % 2) * 3.5f, 120});
        };
        renderer.setKeepingFrames(true);
        constexpr int kFrames = 6;
        std::vector<Image> kept;
        for (int frame = 0; frame < kFrames; ++frame) {
            change(frame);
            kept.push_back(window_.screenshot());
            if (frame >= 2) {
                EXPECT_LT(renderer.redrawnShare(), 0.2) << alpha << " " << frame;
                calls[alpha == 255 ? 0 : 1].push_back(renderer.drawCalls());
            }
            window_.present();
        }
        renderer.setKeepingFrames(false);
        for (int frame = 0; frame < kFrames; ++frame) {
            change(frame);
            EXPECT_TRUE(window_.screenshot().pixels == kept[frame].pixels) << alpha << " " << frame;
        }
    }
    std::vector<int> fewer;
    for (const int call : calls[1]) {
        fewer.push_back(call - 1);
    }
    EXPECT_EQ(calls[0], fewer);
    renderer.setMaskingAreas(false);
}

}  // namespace
