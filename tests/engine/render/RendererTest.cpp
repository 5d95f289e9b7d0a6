#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/NineSlice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "support/PixelTest.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

constexpr Rgba kR{255, 0, 0}, kG{0, 255, 0}, kB{0, 0, 255}, kW{};

using RendererTest = PixelTest;

/// A frame drawn twice: first with only consecutive quads joined and every quad drawn, then as the renderer draws it.
struct BothWays {
    Image inOrder;
    int callsInOrder = 0;
    Image joined;
    int callsJoined = 0;
};

BothWays drawBothWays(Window& window) {
    Renderer& renderer = Renderer::instance();
    BothWays frames;
    renderer.setReordering(false);
    frames.inOrder = window.screenshot();
    frames.callsInOrder = renderer.drawCalls();
    renderer.setReordering(true);
    frames.joined = window.screenshot();
    frames.callsJoined = renderer.drawCalls();
    return frames;
}

/// Shows its children only within an area of its own, as a scrolled list does.
class Scissored : public Node {
public:
    explicit Scissored(Rect area) : area_(area) {}

protected:
    void visitContent(Renderer& renderer) override {
        renderer.withScissor(area_, [&] { Node::visitContent(renderer); });
    }

private:
    Rect area_;
};

TEST_F(RendererTest, SpritesAreUprightTintedAndBlended) {
    auto* sprite = put<Sprite>({10, 10}, texture(2, {kR, kG, kB, {255, 255, 255, 128}}));
    EXPECT_THAT(pixel(10, 11), IsColor(0xff0000));
    EXPECT_THAT(pixel(11, 10), IsColor(0x808080));
    sprite->setFlippedX(true);
    EXPECT_THAT(pixel(10, 11), IsColor(0x00ff00));
    sprite->setColor({255, 128, 0});
    sprite->setOpacity(128);
    EXPECT_THAT(pixel(10, 10), IsColor(0x402000));
}

TEST_F(RendererTest, BatchesByTextureAndSkipsWhatIsOffScreen) {
    Texture* shared = texture(1, {kR});
    put<Sprite>({0, 0}, shared);
    put<Sprite>({-50, 0}, texture(1, {kG}));
    put<Sprite>({5, 0}, shared);
    put<Sprite>({9, 0}, texture(1, {kB}));
    EXPECT_THAT(pixel(5, 0), IsColor(0xff0000));
    EXPECT_EQ(Renderer::instance().drawCalls(), 2);
}

TEST_F(RendererTest, JoinsEarlierBatchesOnlyWhereNothingBetweenOverlapsAndDrawsTheSamePixels) {
    Texture* red = texture(1, {kR});
    Texture* blue = texture(1, {{0, 0, 255, 128}});
    const auto square = [&](Texture* ink, Point corner, float side) { put<Sprite>(corner, ink)->setScale(side); };
    // Five pictures side by side, each with a half-transparent one of another page over it and a third of the first
    // page over both: three calls, as each picture joins the earliest batch of its page that it may.
    for (int i = 0; i < 5; ++i) {
        square(red, {i * 30.f, 0}, 20);
        square(blue, {i * 30.f + 5, 5}, 10);
        square(red, {i * 30.f + 8, 8}, 4);
    }
    // A stack that takes turns: the last red square lies over the blue one, so it cannot join the red ones beneath it,
    // but it may join the red ones drawn above the blue ones.
    square(red, {0, 100}, 20);
    square(blue, {10, 100}, 20);
    square(red, {20, 100}, 20);
    // A square of the second page again, apart from everything: it joins the others.
    square(blue, {100, 150}, 20);

    const BothWays frames = drawBothWays(window_);

    EXPECT_EQ(frames.callsInOrder, 14);
    EXPECT_EQ(frames.callsJoined, 3);
    EXPECT_TRUE(frames.joined.pixels == frames.inOrder.pixels);
    EXPECT_THAT(pixel(25, 110), IsColor(0xff0000));
    EXPECT_THAT(pixel(15, 110), IsColor(0x7f007f));
    EXPECT_THAT(pixel(6, 6), IsColor(0x7f007f));
    EXPECT_THAT(pixel(10, 10), IsColor(0xff0000));
}

TEST_F(RendererTest, ManyQuadsOfThreePagesInAnyPlaceJoinAndDrawTheSamePixels) {
    // Squares of three half-transparent pages, large and small, on the window and half off its edges, some of them
    // turned, so that the earlier batches that they may join lie behind boxes of every size and place. Many follow
    // one of their page that they overlap, or run on over one another, as a picture's parts and a label's letters do.
    Texture* pages[] = {texture(1, {{200, 0, 0, 200}}), texture(1, {{0, 0, 200, 128}}), texture(1, {{0, 90, 0, 90}})};
    std::mt19937 random(56);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    Point corner;
    int page = 0;
    for (int i = 0; i < 400; ++i) {
        if (below(2) == 0) {
            corner = {corner.x + below(9) - 2.f, corner.y + below(5) - 2.f};
            page = below(4) == 0 ? below(3) : page;
        } else {
            corner = {below(kSide + 60) - 30.f, below(kSide + 60) - 30.f};
            page = below(3);
        }
        auto* square = put<Sprite>(corner, pages[page]);
        square->setScaleX(below(6) == 0 ? 40.f + below(80) : 1.f + below(12));
        square->setScaleY(1.f + below(20));
        if (below(8) == 0) {
            square->setRotation(static_cast<float>(below(90)));
        }
    }
    // Where each quad goes is checked against a search of every batch within reach.
    Renderer::instance().setCheckingRepeats(true);

    const BothWays frames = drawBothWays(window_);

    Renderer::instance().setCheckingRepeats(false);
    EXPECT_EQ(Renderer::instance().repeatFaults(), 0);
    EXPECT_LT(frames.callsJoined * 2, frames.callsInOrder);
    EXPECT_TRUE(frames.joined.pixels == frames.inOrder.pixels);
}

TEST_F(RendererTest, WhatAScissorShowsJoinsTheBatchesAroundItAndHidesOnlyWhatItsOwnScissorShows) {
    Texture* red = texture(1, {kR});
    Texture* veil = texture(1, {{0, 90, 0, 90}});
    const auto square = [&](Node& parent, Texture* ink, Point corner, float side) {
        auto* sprite = create<Sprite>(ink);
        sprite->setAnchor({});
        sprite->setPosition(corner);
        sprite->setScale(side);
        parent.addChild(sprite);
    };
    // Red pictures beside and under a list, which shows an opaque blue picture larger than itself and a veil.
    square(*scene_, red, {0, 0}, 20);
    square(*scene_, red, {45, 45}, 110);
    auto* list = add<Scissored>(Rect{50, 50, 100, 100});
    square(*list, texture(1, {kB}), {40, 40}, 120);
    square(*list, veil, {60, 60}, 30);
    square(*list, red, {100, 100}, 10);
    // Red again beside the list, and a veil over its edge.
    square(*scene_, red, {170, 0}, 20);
    square(*scene_, veil, {140, 140}, 20);
    square(*scene_, red, {0, 170}, 20);

    const BothWays frames = drawBothWays(window_);

    EXPECT_EQ(frames.callsInOrder, 7);
    // The red pictures, the list's blue and veil, its red square, and the veil beside it.
    EXPECT_EQ(frames.callsJoined, 5);
    EXPECT_TRUE(frames.joined.pixels == frames.inOrder.pixels);
    // The red picture under the list shows around it, where the blue one is cut off.
    EXPECT_THAT(pixel(47, 100), IsColor(0xff0000));
    EXPECT_THAT(pixel(100, 47), IsColor(0xff0000));
    EXPECT_THAT(pixel(52, 100), IsColor(0x0000ff));
    EXPECT_THAT(pixel(158, 100), IsColor(0));
}

// A list that sends what it has to GL part way, as it does when a label in it shows a letter that the glyphs' page has
// not had yet, or when something in it is clipped by its shape, leaves GL's scissor at the list: what comes after the
// list must still show beside it.
TEST_F(RendererTest, WhatFollowsAScissorThatSentItsBatchesPartWayShowsBesideIt) {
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

TEST_F(RendererTest, LeavesOutWhatDrawsNothingOrLiesUnderAnOpaqueCoverAndDrawsTheSamePixels) {
    constexpr Rgba kClear{0, 0, 0, 0};
    Texture* red = texture(1, {kR});
    const auto square = [&](Texture* ink, Point corner, float side) {
        auto* sprite = put<Sprite>(corner, ink);
        sprite->setScale(side);
        return sprite;
    };
    // Under a cover of one colour: two squares and a turned one wholly inside it, and one that sticks out of it.
    square(red, {10, 10}, 20);
    square(texture(1, {{0, 0, 255, 128}}), {40, 10}, 20);
    square(red, {60, 60}, 10)->setRotation(30);
    square(red, {90, 50}, 20);
    // A wholly clear picture draws nothing, wherever it lies.
    square(texture(1, {kClear}), {150, 150}, 30);
    put<ColorLayer>({0, 0}, kG, Size{100, 100});
    // Under a cover of an opaque picture.
    square(red, {110, 10}, 20);
    square(texture(2, {kB, kB, kB, kB}), {105, 5}, 20);
    // Covers that let something through hide nothing: one half transparent, one with a clear texel.
    square(red, {10, 150}, 20);
    put<ColorLayer>({0, 140}, Rgba{0, 255, 0, 128}, Size{60, 60});
    square(red, {110, 150}, 20);
    square(texture(2, {kB, kClear, kB, kB}), {105, 145}, 15);

    Renderer& renderer = Renderer::instance();
    size_t quads = 0;
    renderer.watchDrawCalls([&](const Node*, const Material&, std::span<const Quad> drawn) { quads += drawn.size(); });
    renderer.setReordering(false);
    const Image everything = window_.screenshot();
    const size_t quadsInOrder = std::exchange(quads, 0);
    renderer.setReordering(true);
    const Image leftOut = window_.screenshot();
    renderer.watchDrawCalls(nullptr);

    EXPECT_EQ(quadsInOrder, 12u);
    EXPECT_EQ(quads, 7u);
    EXPECT_TRUE(leftOut.pixels == everything.pixels);
    EXPECT_THAT(pixel(20, 20), IsColor(0x00ff00));
    EXPECT_THAT(pixel(105, 60), IsColor(0xff0000));
    EXPECT_THAT(pixel(120, 20), IsColor(0x0000ff));
    EXPECT_THAT(pixel(127, 167), IsColor(0xff0000));
}

TEST_F(RendererTest, AQuadThatACoverHidesMuchOfIsDrawnOnlyAroundItWithTheSamePixels) {
    // A picture over the whole window, whose colours run from corner to corner, and a veil over it.
    put<Sprite>({}, texture(2, {kR, kG, kB, kW}))->setScale(kSide / 2.f);
    put<ColorLayer>({}, Rgba{0, 0, 0, 100}, Size{kSide, kSide});
    put<Sprite>({10, 10}, texture(1, {kR}))->setScale(20);
    // The cover reaches over the lower edge.
    put<Sprite>({70, -10}, texture(1, {kB}))->setScale(120);

    Renderer& renderer = Renderer::instance();
    renderer.setReordering(false);
    const Image everything = window_.screenshot();
    EXPECT_EQ(renderer.drawCalls(), 4);
    renderer.setReordering(true);
    const Image around = window_.screenshot();

    // The picture and the veil in three bands each, above the cover and beside it, the small square, and the cover.
    EXPECT_EQ(renderer.drawCalls(), 8);
    EXPECT_TRUE(around.pixels == everything.pixels);
    EXPECT_THAT(pixel(100, 100), IsColor(0x0000ff));
}

TEST_F(RendererTest, WhatTheCoverOfTheFramesBeforeHidesIsLeftOutWhileItsTimersRunAndShowsAgainWhenTheCoverGoes) {
    Renderer& renderer = Renderer::instance();
    Director& director = Director::instance();
    // Stepped as the game steps its frames, timers and all.
    const auto frame = [&] {
        director.step(kFrame);
        return renderer.readPixels(director.frameSize());
    };
    const auto inOrder = [&] {
        renderer.setReordering(false);
        Image image = window_.screenshot();
        renderer.setReordering(true);
        return image;
    };
    const auto square = [&](Texture* ink, Point corner, float side) {
        auto* sprite = put<Sprite>(corner, ink);
        sprite->setScale(side);
        return sprite;
    };
    for (const bool asTheHostDraws : {false, true}) {
        SCOPED_TRACE(asTheHostDraws ? "kept, handed over and checked" : "walked");
        scene_->removeAllChildren();
        renderer.setKeepingFrames(asTheHostDraws);
        renderer.setMaskingAreas(asTheHostDraws);
        renderer.setRepeatingUnchanged(asTheHostDraws);
        renderer.setCheckingRepeats(asTheHostDraws);
        Texture* blue = texture(1, {kB});
        Texture* red = texture(1, {kR});
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        // Two blue squares beside the cover that overlap a red one under it, and a red one that moves under it.
        square(blue, {30, 55}, 40);
        auto* under = square(red, {60, 60}, 20);
        square(blue, {65, 35}, 30);
        auto* moving = square(red, {100, 100}, 10);
        moving->runAction(
            action::repeatForever(action::sequence({action::moveBy(0.1f, {20, 0}), action::moveBy(0.1f, {-20, 0})})));
        auto* cover = put<ColorLayer>({50, 50}, kG, Size{100, 100});

        // The frame after two that drew the cover alike leaves out what it hides, and the two blue squares, which
        // that no longer lies between, go out together: the ground in four bands around the cover, the blue squares
        // and the cover.
        frame();
        frame();
        const Image left = frame();
        if (!asTheHostDraws) {
            EXPECT_EQ(renderer.drawCalls(), 6);
        }
        EXPECT_TRUE(left.pixels == inOrder().pixels);
        const float movedTo = moving->position().x;
        frame();
        EXPECT_NE(moving->position().x, movedTo);

        // Raised over the cover, the red square shows, and so it does when the cover goes, or moves, in one frame.
        under->setZOrder(1);
        EXPECT_TRUE(frame().pixels == inOrder().pixels);
        EXPECT_THAT(pixel(70, 70), IsColor(0xff0000));
        under->setZOrder(0);
        frame();
        frame();
        cover->setVisible(false);
        const Image gone = frame();
        EXPECT_TRUE(gone.pixels == inOrder().pixels);
        EXPECT_TRUE(gone.at(70, kSide - 1 - 70) == (Rgba{255, 0, 0, 255}));
        cover->setVisible(true);
        frame();
        frame();
        cover->setPosition({80, 80});
        EXPECT_TRUE(frame().pixels == inOrder().pixels);
        EXPECT_TRUE(frame().pixels == inOrder().pixels);
        EXPECT_EQ(renderer.repeatFaults(), 0);
    }
    renderer.setKeepingFrames(false);
    renderer.setMaskingAreas(false);
    renderer.setRepeatingUnchanged(false);
    renderer.setCheckingRepeats(false);
}

/// Notes when the visit reaches it.
class Milestone : public Node {
public:
    explicit Milestone(bool& reached) : reached_(reached) {}

    void draw(Renderer&) override { reached_ = true; }

private:
    bool& reached_;
};

/// Draws a layer into a texture of its own in the middle of the frame, and then that texture.
class DrawnThroughATexture : public Node {
public:
    void draw(Renderer& renderer) override {
        Texture* drawn = renderToTexture(*create<ColorLayer>(kB, Size{10, 10}), 20, 20, kR);
        renderer.drawRect({.texture = drawn}, {{}, {40, 40}}, {{}, {1, 1}}, {});
    }
};

TEST_F(RendererTest, HandingOverEarlySendsTheCoveringGroundWhileTheFrameIsVisitedAndDrawsTheSamePixels) {
    // An opaque ground over the whole window, then a picture of its page that would join it, others over them, a
    // scrolled list, a clipped layer and a picture drawn into a texture in the middle of the frame.
    Texture* ground = texture(2, {kR, kG, kB, kW});
    put<Sprite>({}, ground)->setScale(kSide / 2.f);
    bool visited = false;
    add<Milestone>(visited);
    put<Sprite>({}, texture(1, {{0, 0, 0, 100}}))->setScale(30);
    put<Sprite>({150, 150}, ground)->setScale(10);
    auto* blue = create<Sprite>(texture(1, {kB}));
    blue->setScale(100);
    add<Scissored>(Rect{40, 40, 60, 60})->addChild(blue);
    auto* clip = add<ClippingNode>(create<ColorLayer>(kR, Size{50, 50}));
    clip->setPosition({120, 10});
    clip->addChild(create<ColorLayer>(Rgba{0, 255, 0, 128}, Size{100, 100}));
    put<DrawnThroughATexture>({10, 120});

    Renderer& renderer = Renderer::instance();
    std::vector<bool> visitedAtCall;
    const Node* firstDrawer = nullptr;
    renderer.watchDrawCalls([&](const Node* drawer, const Material&, std::span<const Quad>) {
        firstDrawer = visitedAtCall.empty() ? drawer : firstDrawer;
        visitedAtCall.push_back(visited);
    });
    const auto frame = [&](bool early) {
        renderer.setEarlyHandOff(early);
        visited = false;
        visitedAtCall.clear();
        return window_.screenshot();
    };
    frame(false);
    const Image atTheEnd = frame(false);
    const int callsAtTheEnd = renderer.drawCalls();
    EXPECT_EQ(visitedAtCall.front(), true);
    const Image early = frame(true);
    renderer.setEarlyHandOff(false);
    renderer.watchDrawCalls(nullptr);

    ASSERT_FALSE(visitedAtCall.empty());
    EXPECT_EQ(visitedAtCall.front(), false);
    EXPECT_EQ(firstDrawer, scene_->children().front().get());
    // The small picture of the ground's page no longer joins it.
    EXPECT_EQ(renderer.drawCalls(), callsAtTheEnd + 1);
    EXPECT_TRUE(early.pixels == atTheEnd.pixels);
}

TEST_F(RendererTest, HandingOverEarlyWaitsWhereACoverHidMuchOfTheGroundInTheFrameBefore) {
    // As in the frame of bands above: the second frame draws the ground around the cover again.
    put<Sprite>({}, texture(2, {kR, kG, kB, kW}))->setScale(kSide / 2.f);
    put<ColorLayer>({}, Rgba{0, 0, 0, 100}, Size{kSide, kSide});
    put<Sprite>({70, -10}, texture(1, {kB}))->setScale(120);

    Renderer& renderer = Renderer::instance();
    window_.screenshot();
    const Image atTheEnd = window_.screenshot();
    const int callsAtTheEnd = renderer.drawCalls();
    renderer.setEarlyHandOff(true);
    std::vector<int> calls;
    std::vector<Image> shots;
    for (int frame = 0; frame < 3; ++frame) {
        shots.push_back(window_.screenshot());
        calls.push_back(renderer.drawCalls());
    }
    renderer.setEarlyHandOff(false);

    // The ground whole, the veil in bands, the cover; then as without handing over.
    EXPECT_THAT(calls, testing::ElementsAre(callsAtTheEnd - 2, callsAtTheEnd, callsAtTheEnd));
    for (const Image& shot : shots) {
        EXPECT_TRUE(shot.pixels == atTheEnd.pixels);
    }
}

/// Frames kept in a picture of the renderer's own, and in a window that keeps its pixels.
class KeptFrameTest : public PixelTest {
protected:
    using Changes = std::vector<std::pair<std::string, std::function<void()>>>;

    ~KeptFrameTest() override {
        Renderer::instance().setKeepingFrames(false);
        Renderer::instance().setWindowKeepsPixels(true);
    }

    /// Puts a hundred pictures over the clear colour, two changes at opposite corners, and a veil over them all that
    /// each frame draws again, which would darken any pixel drawn twice; and gives the change of a frame.
    /// Draws `frames` kept frames, each after `change` of its number, noting the share that each drew anew in
    /// `redrawn`; then the same frames drawn whole, which must show the kept frames' pixels.
    void keepAndDrawWhole(int frames, const std::function<void(int)>& change, std::vector<float>& redrawn,
                          const std::string& what) {
        Renderer& renderer = Renderer::instance();
        renderer.setKeepingFrames(true);
        std::vector<Image> kept;
        for (int frame = 0; frame < frames; ++frame) {
            change(frame);
            kept.push_back(window_.screenshot());
            redrawn.push_back(renderer.redrawnShare());
            window_.present();
        }
        renderer.setKeepingFrames(false);
        for (int frame = 0; frame < frames; ++frame) {
            change(frame);
            ASSERT_TRUE(window_.screenshot().pixels == kept[frame].pixels) << what << " " << frame;
        }
    }

    std::function<void(int)> putVeiledChanges() {
        Texture* page = texture(2, {kR, kG, kB, {255, 255, 255, 60}});
        for (int i = 0; i < 100; ++i) {
            put<Sprite>({3.5f + static_cast<float>(i % 10) * 19.7f, 2.25f + static_cast<float>(i / 10) * 19.7f}, page)
                ->setScale(6.5f);
        }
        Texture* dots = texture(1, {{200, 0, 0, 200}});
        std::array<Sprite*, 2> changing{put<Sprite>({12, 12}, dots), put<Sprite>({170, 170}, dots)};
        for (Sprite* sprite : changing) {
            sprite->setScale(14);
        }
        put<Sprite>({0, 0}, texture(1, {{0, 0, 60, 60}}))->setScale(kSide);
        return [changing](int frame) {
            const float step = static_cast<float>(frame % 2) * 3.5f;
            changing[0]->setPosition({12 + step, 12});
            changing[1]->setPosition({170, 170 - step});
        };
    }

    /// Builds anew an opaque ground, pictures over one another in order, a scrolled list, a texture whose texels
    /// change and a picture that the frames drawn whole between the kept ones do not draw; and gives the changes made
    /// to it, one a frame.
    Changes buildScene() {
        scene_->removeAllChildren();
        Texture* land = renderToTexture(*create<ColorLayer>(kG, Size{7, 5}), 8, 8, {255, 255, 255, 255});
        land->setRepeats(true);
        auto* ground = put<Sprite>({-300.3f, -250.7f}, land, Rect{{}, {2000, 1700}});
        ground->setScale(0.41f);
        auto* moving = put<Sprite>({10, 10}, texture(1, {{0, 0, 200, 128}}));
        moving->setScale(20);
        auto* above = put<Sprite>({40, 40}, texture(1, {{200, 0, 0, 200}}));
        above->setScale(30);
        auto* listed = create<Sprite>(texture(1, {kB}));
        listed->setAnchor({});
        listed->setScale(40);
        add<Scissored>(Rect{100, 100, 60, 60})->addChild(listed);
        Texture* changing = texture(2, {kR, kG, kB, kW});
        put<Sprite>({150, 20}, changing)->setScale(10);
        auto* gone = put<Sprite>({20, 150}, texture(1, {{0, 90, 0, 90}}));
        gone->setScale(25);
        auto clip = std::make_shared<ClippingNode*>();
        return {
            {"first", [] {}},
            {"second", [] {}},
            {"unchanged", [] {}},
            {"moved under another",
             [=] {
                 moving->setPosition({35, 30});
             }},
            {"tinted", [=] { above->setOpacity(100); }},
            {"scrolled",
             [=] {
                 listed->setPosition({90, 110});
             }},
            {"texels",
             [=] {
                 changing->update(0, 0, 1, 1, std::vector<uint8_t>{0, 0, 0, 255});
             }},
            {"after the texels", [] {}},
            {"gone", [=] { gone->removeFromParent(); }},
            {"raised", [=] { moving->setZOrder(5); }},
            {"clipped",
             [=, this] {
                 *clip = add<ClippingNode>(create<ColorLayer>(kR, Size{50, 50}));
                 (*clip)->setPosition({120, 10});
                 (*clip)->addChild(create<ColorLayer>(Rgba{0, 255, 0, 128}, Size{100, 100}));
             }},
            {"after the clipping", [] {}},
            {"unclipped", [=] { (*clip)->removeFromParent(); }},
            {"unchanged again", [] {}},
        };
    }
};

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

TEST_F(KeptFrameTest, BatchesOfOneMaterialThatOnlyBatchesDrawingNothingAnewCameBetweenGoOutAsOneCall) {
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

TEST_F(RendererTest, AHandOverOfMoreQuadsThanOneCallReachesDrawsThemAll) {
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
TEST_F(KeptFrameTest, EveryFrameDrawsItsOwnVerticesWhereTheFrameBeforeDrewOthers) {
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

/// Frames in which the nodes that have not changed since the frame before hand over what they drew then.
class RepeatTest : public PixelTest {
protected:
    RepeatTest() { Renderer::instance().setRepeatingUnchanged(true); }
    ~RepeatTest() override {
        Renderer::instance().setRepeatingUnchanged(false);
        Renderer::instance().setCheckingRepeats(false);
    }

    /// A frame drawn with the quads handed over where they may be, and the same frame walked and drawn whole.
    std::pair<Image, Image> drawBothWays() {
        Renderer& renderer = Renderer::instance();
        Image repeated = window_.screenshot();
        renderer.setRepeatingUnchanged(false);
        Image walked = window_.screenshot();
        renderer.setRepeatingUnchanged(true);
        // A frame of its own to hand over from, as the one before was not listed.
        window_.screenshot();
        return {std::move(repeated), std::move(walked)};
    }
};

/// A picture that counts how often it is drawn.
class CountedSprite : public Sprite {
public:
    using Sprite::Sprite;
    void draw(Renderer& renderer) override {
        ++draws;
        Sprite::draw(renderer);
    }
    int draws = 0;
};

/// A picture that moves as it is drawn, without telling anyone.
class Restless : public Sprite {
public:
    using Sprite::Sprite;
    void draw(Renderer& renderer) override {
        const Renderer::Space moved(renderer, {.tx = shift});
        Sprite::draw(renderer);
    }
    float shift = 0;
};

TEST_F(RepeatTest, ANodeChangedInAnyWayDrawsWhatAWalkDrawsWhileTheRestHandOverWhatTheyDrew) {
    Renderer& renderer = Renderer::instance();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* apart = put<CountedSprite>({150, 150}, texture(1, {kB}));
        apart->setScale(20);
        auto* group = put<TintedNode>({10, 10});
        group->setCascadesOpacity(true);
        auto* low = create<Sprite>(texture(1, {kR}));
        auto* high = create<Sprite>(texture(1, {{0, 200, 0, 200}}));
        for (Sprite* sprite : {low, high}) {
            sprite->setAnchor({});
            sprite->setScale(20);
            group->addChild(sprite);
        }
        high->setPosition({10, 10});
        Texture* four = texture(2, {kR, kG, kB, {255, 255, 255, 128}});
        auto* picture = put<Sprite>({60, 100}, four);
        picture->setScale(10);
        auto* label = add<Label>("Gold 7");
        label->setPosition({100, 60});
        // One that is turned is never composed, and is drawn glyph by glyph in every frame that walks it.
        auto* turned = add<Label>("Wood 40");
        turned->setPosition({60, 30});
        turned->setRotation(5);
        auto* listed = create<Sprite>(texture(1, {kG}));
        listed->setAnchor({});
        listed->setScale(30);
        add<Scissored>(Rect{100, 100, 40, 40})->addChild(listed);
        auto* nine = put<NineSlice>({20, 150}, create<SpriteFrame>(texture(3, {kR, kW, kG, kW, kB, kW, kB, kW, kR})));
        nine->setPreferredSize({30, 20});
        // A nine-slice at its picture's own size, as a button's ground often is.
        auto* plain = put<NineSlice>({150, 40}, create<SpriteFrame>(texture(3, {kR, kR, kR, kR, kG, kR, kR, kR, kR})));
        plain->setScale(5);
        Sprite* added = nullptr;
        const std::vector<std::pair<std::string, std::function<void()>>> changes = {
            {"first", [] {}},
            {"unchanged", [] {}},
            {"moved",
             [=] {
                 low->setPosition({5, 0});
             }},
            {"its parent moved",
             [=] {
                 group->setPosition({20, 15});
             }},
            {"its parent turned", [=] { group->setRotation(10); }},
            {"hidden", [=] { high->setVisible(false); }},
            {"shown", [=] { high->setVisible(true); }},
            {"tinted",
             [=] {
                 low->setColor({255, 128, 0});
             }},
            {"its parent faded", [=] { group->setOpacity(120); }},
            {"flipped", [=] { picture->setFlippedX(true); }},
            {"cropped",
             [=] {
                 picture->setTextureRect({{0, 0}, {1, 2}});
             }},
            {"blended", [=] { picture->setBlend(Blend::Additive); }},
            {"added", [&, group] { group->addChild(added = create<Sprite>(texture(1, {kB}))); }},
            {"added child moved", [&] { added->setScale(8); }},
            {"removed", [=] { low->removeFromParent(); }},
            {"raised", [=] { high->setZOrder(3); }},
            {"relabelled", [=] { label->setText("Iron 12"); }},
            {"another picture of the same size",
             [=] {
                 plain->setFrame(create<SpriteFrame>(texture(3, {kB, kB, kB, kB, kW, kB, kB, kB, kB})));
             }},
            {"scrolled",
             [=] {
                 listed->setPosition({-5, 110});
             }},
            {"stretched",
             [=] {
                 nine->setPreferredSize({40, 30});
             }},
            {"new insets",
             [=] {
                 nine->setInsets({1, 1, 1, 1});
             }},
            {"texels",
             [=] {
                 four->update(0, 0, 1, 1, std::vector<uint8_t>{0, 0, 0, 255});
             }},
            // The label, alike for long enough, is composed and drawn from its page.
            {"unchanged a while", [] {}},
            {"unchanged a while longer", [] {}},
            {"unchanged at last", [] {}},
            // Another text of the same size, as a counter's next figure often is, draws other glyphs all the same,
            // also once the label is drawn from its page.
            {"relabelled alike in size",
             [=] {
                 for (Label* each : {label, turned}) {
                     const Size before = each->contentSize();
                     each->setText(each == label ? "Iron 21" : "Wood 04");
                     EXPECT_EQ(each->contentSize(), before);
                 }
             }},
        };
        for (const auto& [name, change] : changes) {
            change();
            const int draws = apart->draws;
            const auto [repeated, walked] = drawBothWays();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << name << (checking ? " checked" : "");
            // The picture apart from it all is drawn only in the frames that hand over nothing: the walked one and
            // the one after it, and all three after the texels of a picture changed, as any picture may show them.
            EXPECT_EQ(apart->draws - draws, checking || name == "texels" || name == "first" ? 3 : 2) << name;
        }
        EXPECT_EQ(renderer.repeatFaults(), 0);
    }
}

TEST_F(RepeatTest, CheckingReportsANodeThatDrawsOtherwiseWithoutNotingIt) {
    Renderer& renderer = Renderer::instance();
    renderer.setCheckingRepeats(true);
    auto* restless = put<Restless>({20, 20}, texture(1, {kR}));
    restless->setScale(10);
    window_.screenshot();
    window_.screenshot();
    const int faults = renderer.repeatFaults();
    restless->shift = 5;
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
    restless->shift = 7;
    restless->noteChange();
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
    // Steps visited without drawing between two frames, as a game's on stepped time, hide nothing from the check.
    window_.screenshot();
    restless->shift = 9;
    scene_->visitWithoutDrawing();
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 2);
    restless->shift = 11;
    restless->noteChange();
    scene_->visitWithoutDrawing();
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 2);
}

// A building whose parent handed over all of it while nothing in it changed, and whose one animated part then
// changes: the rest of it hands over what it drew, however many frames ago its own visit was.
TEST_F(RepeatTest, WhatAParentHandedOverForItsChildrenTheyHandOverInTurnOnceTheParentIsWalked) {
    Renderer& renderer = Renderer::instance();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* building = put<Node>({20, 20});
        auto* still = create<CountedSprite>(texture(1, {kB}));
        auto* part = create<Sprite>(texture(1, {kR}));
        auto* inner = create<Node>();
        auto* deep = create<CountedSprite>(texture(1, {kG}));
        for (Sprite* sprite : {static_cast<Sprite*>(still), part, static_cast<Sprite*>(deep)}) {
            sprite->setAnchor({});
            sprite->setScale(20);
        }
        building->addChild(still);
        building->addChild(inner);
        inner->addChild(deep);
        inner->addChild(part);
        deep->setPosition({30, 0});
        part->setPosition({60, 0});
        for (int frame = 0; frame < 4; ++frame) {
            window_.screenshot();
        }
        const int stillDraws = still->draws;
        const int deepDraws = deep->draws;
        part->setPosition({60, 30});
        const auto [repeated, walked] = drawBothWays();
        EXPECT_TRUE(repeated.pixels == walked.pixels) << checking;
        // Drawn by the walked frame and the one after it alone, or in every frame while each is checked.
        EXPECT_EQ(still->draws - stillDraws, checking ? 3 : 2) << checking;
        EXPECT_EQ(deep->draws - deepDraws, checking ? 3 : 2) << checking;
        EXPECT_EQ(renderer.repeatFaults(), 0);
    }
}

TEST_F(RepeatTest, QuadsHandedOverTogetherJoinTheBatchesThatTheirWalkFinds) {
    // Groups of squares of three half-transparent pages, many of them running on over one another or side by side as
    // a picture's parts and a label's letters do, some large, some turned, so that the runs of one page that a group
    // hands over meet batches behind and between them of every size and place. One square moves from frame to frame
    // among the groups, so that what the groups after it hand over meets other batches than in the frame before.
    // Some of their squares lie under a cover that comes after them.
    Renderer& renderer = Renderer::instance();
    Texture* pages[] = {texture(1, {{200, 0, 0, 200}}), texture(1, {{0, 0, 200, 128}}), texture(1, {{0, 90, 0, 90}})};
    std::mt19937 random(67);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    std::vector<Sprite*> movers;
    for (int group = 0; group < 6; ++group) {
        auto* parent = put<Node>({});
        Point corner{below(kSide) - 20.f, below(kSide) - 20.f};
        int page = below(3);
        for (int i = 0; i < 60; ++i) {
            if (below(4) == 0) {
                corner = {below(kSide + 40) - 20.f, below(kSide + 40) - 20.f};
                page = below(3);
            } else {
                corner = {corner.x + below(7) - 1.f, corner.y + below(5) - 2.f};
                page = below(6) == 0 ? below(3) : page;
            }
            auto* square = create<Sprite>(pages[page]);
            square->setAnchor({});
            square->setPosition(corner);
            square->setScaleX(below(10) == 0 ? 30.f + below(60) : 1.f + below(8));
            square->setScaleY(1.f + below(12));
            if (below(10) == 0) {
                square->setRotation(static_cast<float>(below(90)));
            }
            parent->addChild(square);
        }
        auto* mover = put<Sprite>({}, pages[group % 3]);
        mover->setScale(15);
        movers.push_back(mover);
    }
    // An opaque cover over the middle, which the frames come to leave out what lies wholly under.
    put<Sprite>({60, 70}, texture(1, {kR}))->setScale(70);
    // The first frames draw anew, as the pages first go up.
    window_.screenshot();
    window_.screenshot();
    for (int frame = 0; frame < 12; ++frame) {
        for (Sprite* mover : movers) {
            mover->setPosition({below(kSide) - 10.f, below(kSide) - 10.f});
        }
        const Image repeated = window_.screenshot();
        const float handedOver = renderer.repeatedShare();
        const int calls = renderer.drawCalls();
        renderer.setRepeatingUnchanged(false);
        const Image walked = window_.screenshot();
        EXPECT_EQ(calls, renderer.drawCalls()) << frame;
        renderer.setRepeatingUnchanged(true);
        window_.screenshot();
        EXPECT_TRUE(repeated.pixels == walked.pixels) << frame;
        EXPECT_GT(handedOver, 0.9f) << frame;
    }
}

// A run of one page that a group hands over, and some of whose squares overlap a square of another page drawn after
// the first batch of the run's page: the squares before the first of them join that first batch, those that overlap go
// after the other page, the later of two over one another after the earlier, and those apart from them join the first
// batch again, as each alone would.
TEST_F(RepeatTest, ARunThatMeetsALaterBatchJoinsItsEarliestBatchOnlyUpToTheQuadThatOverlaps) {
    Renderer& renderer = Renderer::instance();
    const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {3}, {0, 1}, {0, 3}, {1, 2}};
    for (const std::vector<int>& overlapping : cases) {
        const std::string name = std::to_string(overlapping.front()) + "," + std::to_string(overlapping.back());
        scene_->removeAllChildren();
        Texture* red = texture(1, {{200, 0, 0, 160}});
        Texture* blue = texture(1, {{0, 0, 200, 160}});
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* mover = put<Sprite>({}, texture(1, {kG}));
        mover->setScale(6);
        put<Sprite>({10, 10}, red)->setScale(20);
        auto* other = put<Sprite>({100, 10}, blue);
        other->setAnchor({});
        other->setScale(30);
        auto* group = put<Node>({});
        for (int i = 0; i < 4; ++i) {
            auto* square = create<Sprite>(red);
            square->setAnchor({});
            // Apart from one another and from the other page, but for those that lie over it, and over each other.
            const auto over = std::find(overlapping.begin(), overlapping.end(), i);
            square->setPosition(over != overlapping.end() ? Point{106.f + 8 * (over - overlapping.begin()), 16}
                                                          : Point{10.f + 22 * i, 60});
            square->setScale(12);
            group->addChild(square);
        }
        window_.screenshot();
        window_.screenshot();
        for (int frame = 0; frame < 3; ++frame) {
            mover->setPosition({180.f - 5 * frame, 190});
            const Image repeated = window_.screenshot();
            const float handedOver = renderer.repeatedShare();
            const int calls = renderer.drawCalls();
            renderer.setRepeatingUnchanged(false);
            const Image walked = window_.screenshot();
            EXPECT_EQ(calls, renderer.drawCalls()) << name << " " << frame;
            renderer.setRepeatingUnchanged(true);
            window_.screenshot();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << name << " " << frame;
            EXPECT_GT(handedOver, 0.5f) << name << " " << frame;
        }
    }
}

/// A node that counts the visits that walk it.
class CountedNode : public Node {
public:
    int walks = 0;

protected:
    void visitContent(Renderer& renderer) override {
        ++walks;
        Node::visitContent(renderer);
    }
};

// A building whose one animated picture takes its next frame, as the city's sleeping bubbles do in every frame: it
// hands over what it drew with the new picture in its place, walking neither itself nor the picture's siblings, and
// shows what a walk of every node shows. A new picture that draws more or fewer quads is walked; one that moves with
// its next frame is drawn at its new place.
TEST_F(RepeatTest, APictureThatTakesItsNextFrameIsPutInPlaceInWhatItsAncestorsHandOver) {
    Renderer& renderer = Renderer::instance();
    const int faults = renderer.repeatFaults();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* building = put<CountedNode>({20, 20});
        auto* holder = create<CountedNode>();
        auto* still = create<CountedSprite>(texture(1, {kB}));
        auto* beside = create<CountedSprite>(texture(1, {kG}));
        // Red, green and half-clear blue, one texel each, and a picture that draws nothing.
        Texture* sheet = texture(3, {kR, kG, {0, 0, 128, 128}});
        Texture* clear = texture(1, {{0, 0, 0, 0}});
        // Drawn once, so that what it holds is known.
        put<Sprite>({150, 150}, clear);
        const auto frame = [sheet](float texel) { return create<SpriteFrame>(sheet, Rect{texel, 0, 1, 1}); };
        auto* picture = create<Sprite>(frame(0));
        for (Sprite* sprite : {static_cast<Sprite*>(still), static_cast<Sprite*>(beside), picture}) {
            sprite->setAnchor({});
            sprite->setScale(20);
        }
        building->addChild(still);
        building->addChild(holder);
        holder->addChild(beside);
        holder->addChild(picture);
        beside->setPosition({30, 0});
        // Over its sibling, which it must stay over.
        picture->setPosition({40, 10});
        const std::vector<std::tuple<std::string, std::function<void()>, bool>> changes = {
            {"next frame", [=] { picture->setFrame(frame(1)); }, true},
            {"flipped", [=] { picture->setFlippedY(true); }, true},
            {"half clear", [=] { picture->setFrame(frame(2)); }, true},
            {"wholly clear", [=] { picture->setFrame(create<SpriteFrame>(clear)); }, false},
            {"shown again", [=] { picture->setFrame(frame(0)); }, false},
            {"moved with its next frame",
             [=] {
                 picture->setFrame(frame(1));
                 picture->setPosition({50, 10});
             },
             true},
            {"two frames in one",
             [=] {
                 picture->setFrame(frame(2));
                 picture->setFrame(frame(0));
             },
             true},
        };
        for (int first = 0; first < 3; ++first) {
            window_.screenshot();
        }
        for (const auto& [name, change, handedOver] : changes) {
            // A frame in which nothing changes, so that the building's parent hands it over whole first.
            window_.screenshot();
            change();
            const int walks = building->walks;
            const int holderWalks = holder->walks;
            const int stillDraws = still->draws;
            const int besideDraws = beside->draws;
            const auto [repeated, walked] = drawBothWays();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << name << (checking ? " checked" : "");
            // Walked in the frame of every node and the one after it, as it hands over nothing, or in every frame
            // while each is checked.
            const int handedOverWalks = checking ? 3 : 2;
            const int walksNow = handedOver ? handedOverWalks : 3;
            EXPECT_EQ(building->walks - walks, walksNow) << name << (checking ? " checked" : "");
            EXPECT_EQ(holder->walks - holderWalks, walksNow) << name << (checking ? " checked" : "");
            EXPECT_EQ(still->draws - stillDraws, checking ? 3 : 2) << name << (checking ? " checked" : "");
            EXPECT_EQ(beside->draws - besideDraws, checking ? 3 : 2) << name << (checking ? " checked" : "");
        }
        EXPECT_EQ(renderer.repeatFaults(), faults);
    }
}

// A walker that steps among the buildings of its layer, as the city's do in every frame: the layer hands over what it
// drew with the walker's pictures drawn anew at their new place, walking none of the walker's siblings, frame after
// frame, and shows what a walk of every node shows. A walker that also turns or is raised, or whose pictures come to
// draw more or fewer quads, is walked with its siblings.
TEST_F(RepeatTest, AWalkerThatStepsAmongItsSiblingsIsDrawnAtItsNewPlaceInWhatItsParentHandsOver) {
    Renderer& renderer = Renderer::instance();
    const int faults = renderer.repeatFaults();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        // Scaled and placed between pixels, as the city's layers are, so that a new place computed otherwise than a
        // walk computes it would round otherwise.
        auto* layer = put<CountedNode>({3.3f, 5.7f});
        layer->setScale(1.37f);
        auto* before = create<CountedSprite>(texture(1, {kB}));
        auto* after = create<CountedSprite>(texture(1, {kG}));
        auto* walker = create<CountedNode>();
        Texture* sheet = texture(3, {kR, kG, {0, 0, 128, 128}});
        const auto frame = [sheet](float texel) { return create<SpriteFrame>(sheet, Rect{texel, 0, 1, 1}); };
        auto* figure = create<Sprite>(frame(0));
        auto* shadow = create<Sprite>(texture(1, {{0, 0, 0, 128}}));
        // Drawn once, so that what it holds is known.
        Texture* clear = texture(1, {{0, 0, 0, 0}});
        put<Sprite>({150, 150}, clear);
        for (Sprite* sprite : {static_cast<Sprite*>(before), static_cast<Sprite*>(after), figure, shadow}) {
            sprite->setAnchor({});
            sprite->setScale(11.3f);
        }
        before->setPosition({10, 10});
        after->setPosition({60, 40});
        shadow->setScale(0.8f);
        shadow->setPosition({1.1f, -2.3f});
        layer->addChild(before);
        layer->addChild(walker);
        layer->addChild(after, 10);
        walker->addChild(shadow);
        walker->addChild(figure);
        walker->setPosition({20.5f, 20.25f});
        Point at = walker->position();
        const auto step = [&](Point by) {
            at = at + by;
            walker->setPosition(at);
        };
        const std::vector<std::tuple<std::string, std::function<void()>, bool>> changes = {
            {"stepped",
             [&] {
                 step({1.37f, 0.71f});
             },
             true},
            {"stepped with its next picture",
             [&] {
                 step({1.37f, 0.71f});
                 figure->setFrame(frame(1));
             },
             true},
            {"its next picture at the new place", [&] { figure->setFrame(frame(2)); }, true},
            {"stepped with its shadow",
             [&] {
                 step({-0.9f, 1.13f});
                 shadow->setPosition({-1.1f, -2.3f});
             },
             true},
            {"stepped over a sibling",
             [&] {
                 step({25.3f, 17.9f});
             },
             true},
            // A walker's depth follows its place, mostly without passing a sibling.
            {"stepped to a depth that keeps its place among its siblings",
             [&] {
                 step({0.5f, 0.5f});
                 walker->setZOrder(5);
             },
             true},
            {"stepped and raised",
             [&] {
                 step({0.5f, 0.5f});
                 walker->setZOrder(20);
             },
             false},
            {"stepped and turned",
             [&] {
                 step({0.5f, 0.5f});
                 walker->setRotation(10);
             },
             false},
            {"stepped with a wholly clear picture",
             [&] {
                 step({0.5f, 0.5f});
                 figure->setFrame(create<SpriteFrame>(clear));
             },
             false},
            {"stepped out of the window",
             [&] {
                 step({200, 0});
             },
             false},
            {"stepped back",
             [&] {
                 step({-200, 0});
             },
             false},
        };
        for (int first = 0; first < 3; ++first) {
            window_.screenshot();
        }
        for (const auto& [name, change, handedOver] : changes) {
            const std::string which = name + (checking ? " checked" : "");
            // A frame in which nothing changes, so that the layer's parent hands it over whole first.
            window_.screenshot();
            change();
            const int walks = layer->walks;
            const int beforeDraws = before->draws;
            const int afterDraws = after->draws;
            const auto [repeated, walked] = drawBothWays();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << which;
            // Walked in the frame of every node and the one after it, as it hands over nothing, or in every frame
            // while each is checked.
            const int handedOverWalks = checking ? 3 : 2;
            EXPECT_EQ(layer->walks - walks, handedOver ? handedOverWalks : 3) << which;
            // A walked layer's other children hand over what they drew all the same.
            EXPECT_EQ(before->draws - beforeDraws, handedOverWalks) << which;
            EXPECT_EQ(after->draws - afterDraws, handedOverWalks) << which;
        }
        // Steps in frame after frame, each from the place that the frame before drew it at, with its picture's next
        // frames between, and none of its siblings drawn.
        walker->setRotation(0);
        figure->setFrame(frame(0));
        window_.screenshot();
        window_.screenshot();
        const int walks = layer->walks;
        const int beforeDraws = before->draws;
        for (int frameNumber = 0; frameNumber < 6; ++frameNumber) {
            step({1.19f, -0.83f});
            if (frameNumber % 2 == 1) {
                figure->setFrame(frame(frameNumber % 3));
            }
            window_.screenshot();
        }
        EXPECT_EQ(layer->walks - walks, checking ? 6 : 0);
        EXPECT_EQ(before->draws - beforeDraws, checking ? 6 : 0);
        const auto [repeated, walked] = drawBothWays();
        EXPECT_TRUE(repeated.pixels == walked.pixels) << checking;
        EXPECT_EQ(renderer.repeatFaults(), faults);
    }
}

// Frame after frame, a group walked in every frame draws a different number of quads before a layer that hands over
// what it drew, with a walker stepping in it and a picture taking its next frame: what is handed over comes from
// further and further back among all the frames' quads, and shows, over more frames than any one list's room holds,
// what a walk of every node shows.
TEST_F(RepeatTest, WhatIsHandedOverFrameAfterFrameFromAmongMoreWalkedQuadsShowsWhatAWalkShows) {
    Renderer& renderer = Renderer::instance();
    const int faults = renderer.repeatFaults();
    put<ColorLayer>({}, kW, Size{kSide, kSide});
    auto* busy = put<Node>({100, 100});
    std::vector<Sprite*> dots;
    for (int i = 0; i < 60; ++i) {
        auto* dot = create<Sprite>(texture(1, {i % 2 ? kR : kG}));
        dot->setAnchor({});
        dot->setScale(3);
        dot->setPosition({static_cast<float>(i % 10) * 4, static_cast<float>(i / 10) * 4});
        busy->addChild(dot);
        dots.push_back(dot);
    }
    auto* layer = put<CountedNode>({3.3f, 5.7f});
    Texture* sheet = texture(3, {kR, kG, {0, 0, 128, 128}});
    const auto frame = [sheet](float texel) { return create<SpriteFrame>(sheet, Rect{texel, 0, 1, 1}); };
    for (int i = 0; i < 12; ++i) {
        auto* still = create<Sprite>(texture(1, {i % 3 ? kB : Rgba{0, 0, 0, 128}}));
        still->setAnchor({});
        still->setScale(9);
        still->setPosition({static_cast<float>(i % 4) * 12, static_cast<float>(i / 4) * 12});
        layer->addChild(still);
    }
    auto* picture = create<Sprite>(frame(0));
    picture->setAnchor({});
    picture->setScale(7);
    picture->setPosition({60, 5});
    layer->addChild(picture);
    auto* walker = create<Sprite>(frame(1));
    walker->setAnchor({});
    walker->setScale(8);
    layer->addChild(walker);
    const auto change = [&](int number) {
        busy->setRotation(static_cast<float>(number));
        for (size_t i = 0; i < dots.size(); ++i) {
            dots[i]->setVisible(static_cast<int>(i) < 20 + number * 7 % 40);
        }
        walker->setPosition({2 + static_cast<float>(number) * 1.19f, 30 - static_cast<float>(number) * 0.37f});
        picture->setFrame(frame(static_cast<float>(number % 3)));
    };
    constexpr int kFrames = 80;
    std::vector<Image> repeated;
    int handingOver = 0;
    for (int number = 0; number < kFrames; ++number) {
        change(number);
        repeated.push_back(window_.screenshot());
        handingOver += renderer.repeatedShare() > 0.1 ? 1 : 0;
    }
    // Not every frame hands over: some draw every node anew.
    EXPECT_GT(handingOver, kFrames * 3 / 4);
    EXPECT_LT(layer->walks, kFrames / 4);
    renderer.setRepeatingUnchanged(false);
    for (int number = 0; number < kFrames; ++number) {
        change(number);
        EXPECT_TRUE(window_.screenshot().pixels == repeated[number].pixels) << number;
    }
    EXPECT_EQ(renderer.repeatFaults(), faults);
}

/// A picture that draws a step aside, once, where it is told to.
class Wavering : public Sprite {
public:
    using Sprite::Sprite;
    void draw(Renderer& renderer) override {
        const Renderer::Space moved(renderer, {.tx = shifts.empty() ? 0 : shifts.front()});
        if (!shifts.empty()) {
            shifts.erase(shifts.begin());
        }
        Sprite::draw(renderer);
    }
    std::vector<float> shifts;
};

// The check walks a picture whose new quads were put in place, and reports it where it draws otherwise than those.
TEST_F(RepeatTest, CheckingReportsAPictureThatDrawsOtherwiseThanTheQuadsPutInItsPlace) {
    Renderer& renderer = Renderer::instance();
    renderer.setCheckingRepeats(true);
    auto* holder = put<Node>({20, 20});
    auto* picture = create<Wavering>(texture(2, {kR, kG}));
    picture->setScale(10);
    holder->addChild(picture);
    window_.screenshot();
    window_.screenshot();
    const int faults = renderer.repeatFaults();
    picture->setFlippedX(true);
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults);
    // Put in place as it draws first, and walked as it draws next.
    picture->shifts = {0, 3};
    picture->setFlippedX(false);
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
    picture->shifts = {3, 3};
    picture->setFlippedX(true);
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
}

// The check walks a moved node's pictures too, and reports one that draws otherwise than what was drawn at its new
// place before the frame.
TEST_F(RepeatTest, CheckingReportsAMovedPictureThatDrawsOtherwiseThanWhatWasDrawnAtItsNewPlace) {
    Renderer& renderer = Renderer::instance();
    renderer.setCheckingRepeats(true);
    auto* holder = put<Node>({20, 20});
    auto* walker = create<Node>();
    auto* picture = create<Wavering>(texture(2, {kR, kG}));
    picture->setScale(10);
    holder->addChild(walker);
    walker->addChild(picture);
    window_.screenshot();
    window_.screenshot();
    const int faults = renderer.repeatFaults();
    walker->setPosition({5, 0});
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults);
    // Drawn at the new place as it draws first, and walked as it draws next.
    picture->shifts = {0, 3};
    walker->setPosition({10, 0});
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
    picture->shifts = {3, 3};
    walker->setPosition({15, 0});
    window_.screenshot();
    EXPECT_EQ(renderer.repeatFaults(), faults + 1);
}

// Setters that set what a node has already note no change, so that it and its ancestors hand over what they drew.
TEST_F(RepeatTest, SettingWhatANodeHasAlreadyHandsOverWhatItDrew) {
    auto* picture = put<CountedSprite>({20, 20}, texture(2, {kR, kG, kB, kW}));
    picture->setScale(10);
    picture->setFlippedX(true);
    const std::vector<std::pair<std::string, std::function<void()>>> sameAgain = {
        {"position", [=] { picture->setPosition(picture->position()); }},
        {"anchor", [=] { picture->setAnchor(picture->anchor()); }},
        {"ignoring the anchor", [=] { picture->setIgnoresAnchor(picture->ignoresAnchor()); }},
        {"size", [=] { picture->setContentSize(picture->contentSize()); }},
        {"scale", [=] { picture->setScale(picture->scale()); }},
        {"scale across", [=] { picture->setScaleX(picture->scaleX()); }},
        {"scale up", [=] { picture->setScaleY(picture->scaleY()); }},
        {"rotation", [=] { picture->setRotation(picture->rotation()); }},
        {"shader", [=] { picture->setShader(picture->shader()); }},
        {"visible", [=] { picture->setVisible(true); }},
        {"flip across", [=] { picture->setFlippedX(true); }},
        {"flip up", [=] { picture->setFlippedY(false); }},
        {"colour", [=] { picture->setColor(picture->color()); }},
    };
    window_.screenshot();
    window_.screenshot();
    for (const auto& [name, change] : sameAgain) {
        const int draws = picture->draws;
        change();
        window_.screenshot();
        EXPECT_EQ(picture->draws, draws) << name;
    }
    const int draws = picture->draws;
    picture->setFlippedX(false);
    window_.screenshot();
    EXPECT_EQ(picture->draws, draws + 1);
}

// What changes under a hidden node shows nowhere, as a pulse that goes on behind a hidden arrow does: its shown
// ancestors hand over what they drew, and it shows as it stands once shown, in the same frame as the change too.
TEST_F(RepeatTest, AChangeUnderAHiddenNodeLeavesWhatItsAncestorsDrew) {
    Renderer& renderer = Renderer::instance();
    const int faults = renderer.repeatFaults();
    for (const bool checking : {false, true}) {
        scene_->removeAllChildren();
        renderer.setCheckingRepeats(checking);
        put<ColorLayer>({}, kW, Size{kSide, kSide});
        auto* slot = put<CountedSprite>({20, 20}, texture(1, {kB}));
        slot->setScale(20);
        auto* arrow = create<Node>();
        auto* tip = create<Sprite>(texture(1, {kR}));
        tip->setAnchor({});
        tip->setScale(0.5f);
        slot->addChild(arrow);
        arrow->addChild(tip);
        arrow->setVisible(false);
        const std::vector<std::tuple<std::string, std::function<void()>, bool>> changes = {
            {"first", [] {}, true},
            {"moved while hidden",
             [=] {
                 tip->setPosition({1, 1});
             },
             false},
            {"turned while hidden", [=] { tip->setRotation(20); }, false},
            {"shown", [=] { arrow->setVisible(true); }, true},
            {"moved while shown",
             [=] {
                 tip->setPosition({2, 1});
             },
             false},
            {"hidden as it moves",
             [=] {
                 arrow->setVisible(false);
                 tip->setPosition({0, 2});
             },
             true},
            {"moved, then shown in the same frame",
             [=] {
                 tip->setPosition({1, 2});
                 arrow->setVisible(true);
             },
             true},
            {"hidden, moved and shown again",
             [=] {
                 arrow->setVisible(false);
                 tip->setScale(0.3f);
                 arrow->setVisible(true);
             },
             true},
        };
        for (const auto& [name, change, slotDrawn] : changes) {
            change();
            const int draws = slot->draws;
            const auto [repeated, walked] = drawBothWays();
            EXPECT_TRUE(repeated.pixels == walked.pixels) << name << (checking ? " checked" : "");
            // Drawn in the walked frame and the one after it alone where it hands over what it drew.
            EXPECT_EQ(slot->draws - draws, checking || slotDrawn ? 3 : 2) << name << (checking ? " checked" : "");
        }
        EXPECT_EQ(renderer.repeatFaults(), faults);
    }
}

TEST_F(RendererTest, WhatIsDrawnIntoATextureOverAnOpaqueBackgroundCoversWhatLiesUnderIt) {
    // Half-transparent and additive layers over the background leave it opaque; a clear background does not.
    auto* layers = create<ColorLayer>(Rgba{0, 0, 255, 100}, Size{10, 20});
    auto* glow = create<Sprite>(texture(1, {{0, 100, 0, 100}}));
    glow->setAnchor({});
    glow->setScaleX(20);
    glow->setScaleY(10);
    glow->setBlend(Blend::Additive);
    layers->addChild(glow);
    Texture* opaque = renderToTexture(*layers, 20, 20, kR);
    Texture* clear = renderToTexture(*create<ColorLayer>(kB, Size{20, 20}), 20, 20, {0, 0, 0, 0});
    put<Sprite>({10, 10}, texture(1, {kG}))->setScale(20);
    put<Sprite>({5, 5}, opaque)->setScale(2);
    put<Sprite>({110, 10}, texture(1, {kG}))->setScale(20);
    put<Sprite>({105, 5}, clear)->setScale(2);

    Renderer& renderer = Renderer::instance();
    size_t quads = 0;
    renderer.watchDrawCalls([&](const Node*, const Material&, std::span<const Quad> drawn) { quads += drawn.size(); });
    renderer.setReordering(false);
    const Image everything = window_.screenshot();
    renderer.setReordering(true);
    quads = 0;
    const Image leftOut = window_.screenshot();
    renderer.watchDrawCalls(nullptr);

    EXPECT_EQ(quads, 3u);
    EXPECT_TRUE(leftOut.pixels == everything.pixels);
    EXPECT_THAT(pixel(35, 35), IsColor(0xff0000));
}

TEST_F(RendererTest, NineSliceKeepsItsCorners) {
    auto* frame = create<SpriteFrame>(texture(3, {kR, kW, kG, kW, kW, kW, kB, kW, kW}));
    put<NineSlice>({}, frame)->setPreferredSize({100, 50});
    EXPECT_THAT(pixel(0, 49), IsColor(0xff0000));
    EXPECT_THAT(pixel(99, 49), IsColor(0x00ff00));
    EXPECT_THAT(pixel(0, 0), IsColor(0x0000ff));
    EXPECT_THAT(pixel(50, 25), IsColor(0xffffff));
    EXPECT_THAT(pixel(100, 25), IsColor(0));
}

// A picture that is clear throughout, as a transparent button's, hands over nothing, even where every quad is drawn;
// its size, by which its touches go, stays as asked.
TEST_F(RendererTest, AWhollyClearNineSliceHandsOverNothing) {
    constexpr Rgba kClear{0, 0, 0, 0};
    const struct {
        const char* picture;
        std::vector<Rgba> texels;
        int calls;
    } cases[] = {{"clear", std::vector<Rgba>(9, kClear), 0},
                 {"one texel not clear", {kClear, kClear, kClear, kClear, kR, kClear, kClear, kClear, kClear}, 1}};
    Renderer& renderer = Renderer::instance();
    for (const auto& [picture, texels, calls] : cases) {
        SCOPED_TRACE(picture);
        scene_->removeAllChildren();
        auto* slice = put<NineSlice>({}, create<SpriteFrame>(texture(3, texels)));
        slice->setPreferredSize({100, 50});
        renderer.setReordering(false);
        // The first frame uploads the picture, and so learns which of its texels are clear.
        window_.screenshot();
        window_.screenshot();
        EXPECT_EQ(renderer.drawCalls(), calls);
        renderer.setReordering(true);
        EXPECT_EQ(slice->contentSize().width, 100);
        EXPECT_EQ(slice->contentSize().height, 50);
    }
}

// A nine-slice drawn again keeps the quads that it cut and whether its picture is clear only while what they were
// found for stays: after each change it draws what one made with the same settings draws.
TEST_F(RendererTest, ANineSliceChangedInAnyWayDrawsAsOneMadeSoAnew) {
    constexpr Rgba kClear{0, 0, 0, 0};
    const std::vector<Rgba> corners{kR, kW, kG, kW, kB, kW, kB, kW, kR};
    const std::vector<uint8_t> greenBytes = [] {
        std::vector<uint8_t> bytes;
        for (int texel = 0; texel < 9; ++texel) {
            bytes.insert(bytes.end(), {0, 255, 0, 255});
        }
        return bytes;
    }();
    struct Settings {
        Texture* texture = nullptr;
        Size size{100, 50};
        NineSlice::Insets insets;
        Color color{255, 255, 255};
        uint8_t opacity = 255;
    };
    const auto show = [&](const Settings& settings) {
        scene_->removeAllChildren();
        auto* slice = put<NineSlice>({10, 10}, create<SpriteFrame>(settings.texture));
        slice->setInsets(settings.insets);
        slice->setPreferredSize(settings.size);
        slice->setColor(settings.color);
        slice->setOpacity(settings.opacity);
        return slice;
    };
    const struct {
        const char* change;
        std::vector<Rgba> texels;
        std::function<void(NineSlice&, Settings&)> make;
    } cases[] = {
        {"resized", corners,
         [](NineSlice& slice, Settings& s) {
             slice.setPreferredSize(s.size = {150, 120});
         }},
        {"insets", corners,
         [](NineSlice& slice, Settings& s) {
             slice.setInsets(s.insets = {0.5f, 1, 1.5f, 0.5f});
         }},
        {"tinted", corners,
         [](NineSlice& slice, Settings& s) {
             slice.setColor(s.color = {255, 0, 255});
         }},
        {"faded", corners, [](NineSlice& slice, Settings& s) { slice.setOpacity(s.opacity = 100); }},
        {"another picture", corners,
         [](NineSlice& slice, Settings& s) {
             s.texture = texture(3, {kB, kB, kB, kR, kR, kR, kG, kG, kG});
             slice.setFrame(create<SpriteFrame>(s.texture));
             slice.setPreferredSize(s.size);
         }},
        {"a clear picture's texels drawn", std::vector<Rgba>(9, kClear),
         [&](NineSlice&, Settings& s) { s.texture->update(0, 0, 3, 3, greenBytes); }},
        {"its texels cleared", corners,
         [](NineSlice&, Settings& s) { s.texture->update(0, 0, 3, 3, std::vector<uint8_t>(9 * 4, 0)); }},
    };
    for (const auto& [change, texels, make] : cases) {
        SCOPED_TRACE(change);
        Settings settings{.texture = texture(3, texels)};
        NineSlice* slice = show(settings);
        // The first frame uploads the picture, and so learns which of its texels are clear.
        window_.screenshot();
        window_.screenshot();
        make(*slice, settings);
        const Image changed = window_.screenshot();
        show(settings);
        const Image anew = window_.screenshot();
        EXPECT_TRUE(changed.pixels == anew.pixels);
    }
}

TEST_F(RendererTest, ClipsByGeometryNestedAndInverted) {
    constexpr Rgba kClear{0, 0, 0, 0};
    auto* outer = add<ClippingNode>(create<ColorLayer>(kClear, Size{100, 100}));
    auto* hole = create<ClippingNode>(create<ColorLayer>(kClear, Size{50, 50}));
    hole->setInverted(true);
    hole->addChild(create<ColorLayer>(kR));
    outer->addChild(hole);
    put<ColorLayer>({180, 180}, kG);

    EXPECT_THAT(pixel(49, 49), IsColor(0));
    EXPECT_THAT(pixel(50, 50), IsColor(0xff0000));
    EXPECT_THAT(pixel(100, 99), IsColor(0));
    EXPECT_THAT(pixel(190, 190), IsColor(0x00ff00));
}

TEST_F(RendererTest, ARenderedTextureIsUpright) {
    put<Sprite>({}, renderToTexture(*create<ColorLayer>(kR, Size{20, 10}), 20, 20, kB));
    EXPECT_THAT(pixel(5, 5), IsColor(0xff0000));
    EXPECT_THAT(pixel(5, 15), IsColor(0x0000ff));
}

TEST_F(RendererTest, AGreyAndAlphaTextureDrawsAsItsWhiteTwinInRgbaWhateverTheWidthOfItsRows) {
    // Coverage written in rectangles of odd widths at odd places, before the first draw and after it, as glyphs are.
    constexpr int kWidth = 7;
    constexpr int kHeight = 5;
    auto* grey = create<Texture>(kWidth, kHeight, Texture::Texels::GreyAlpha);
    auto* rgba = create<Texture>(kWidth, kHeight);
    const auto write = [&](int x, int y, int width, int height, int seed) {
        std::vector<uint8_t> twoBytes;
        std::vector<uint8_t> fourBytes;
        for (int i = 0; i < width * height; ++i) {
            const auto coverage = static_cast<uint8_t>(seed + 47 * i);
            twoBytes.insert(twoBytes.end(), 2, coverage);
            fourBytes.insert(fourBytes.end(), 4, coverage);
        }
        grey->update(x, y, width, height, twoBytes);
        rgba->update(x, y, width, height, fourBytes);
    };
    write(1, 1, 3, 3, 20);
    put<ColorLayer>({}, kB);
    for (const auto& [texture, left] : {std::pair{grey, 0.f}, std::pair{rgba, 100.f}}) {
        put<Sprite>({left, 0}, texture)->setScale(13);
    }
    const auto halvesMatch = [&] {
        const Image shot = window_.screenshot();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide / 2; ++x) {
                if (shot.at(x, y) != shot.at(x + kSide / 2, y)) {
                    return testing::AssertionFailure() << "at " << x << ", " << y;
                }
            }
        }
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(halvesMatch());
    write(2, 0, 5, 2, 90);
    write(0, 3, 1, 2, 200);
    EXPECT_TRUE(halvesMatch());
    // White where the coverage is whole, the ground where there is none.
    write(3, 2, 1, 1, 255);
    EXPECT_THAT(pixel(45, 32), IsColor(0xffffff));
    EXPECT_THAT(pixel(6, 58), IsColor(0x0000ff));
}

TEST_F(RendererTest, APngLoadedBandByBandDrawsAsItsWholeDecodeAndOneCutShortGivesNothing) {
    // Rows in several bands, the last one short, with straight alpha that the upload must premultiply.
    constexpr int kWidth = 4;
    constexpr int kHeight = 150;
    Image image{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto level = static_cast<uint8_t>(y + 50 * x);
            image.pixels.insert(image.pixels.end(), {level, static_cast<uint8_t>(255 - level), 200,
                                                     static_cast<uint8_t>(x % 2 ? 255 : 128)});
        }
    }
    const TempFolder folder;
    const std::string path = folder.path() + "/bands.png";
    ASSERT_TRUE(image.savePng(path));
    put<Sprite>({0, 0}, Texture::load(path));
    put<Sprite>({10, 0}, create<Texture>(image));
    // Each band's first and last rows, and rows between.
    for (int y : {0, 1, 30, 63, 64, 65, 100, 127, 128, 129, 149}) {
        for (int x : {0, 1}) {
            ASSERT_THAT(pixel(x, y), IsColor(pixel(10 + x, y))) << x << ", " << y;
        }
    }

    std::string bytes = (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
    bytes.resize(bytes.size() * 2 / 3);
    std::string console;
    setLogSink([&](std::string_view line) { console += line; });
    EXPECT_EQ(Texture::load(folder.write("short.png", bytes)), nullptr);
    EXPECT_THAT(console, testing::HasSubstr("short.png"));
    setLogSink({});
}

TEST(BrokenFileTest, IsNamedInTheLogAndGivesNothing) {
    const TempFolder folder;
    std::string console;
    setLogSink([&](std::string_view line) { console += line; });
    for (const auto& [name, bytes] : {std::pair{"empty.png", ""},
                                      {"text.png", "hello"},
                                      {"cut.png", "\x89PNG\r\n\x1a\n...."},
                                      {"cut.plist", "<plist><dict><key>frames"},
                                      {"odd.plist", "<plist><dict><key>frames</key></dict></plist>"},
                                      {"textureless.plist", "<plist><dict/></plist>"}}) {
        const std::string path = folder.write(name, bytes);
        EXPECT_FALSE(path.ends_with(".png") ? Texture::load(path) != nullptr : SpriteFrame::loadAtlas(path)) << name;
        EXPECT_THAT(console, testing::HasSubstr(name));
    }
    setLogSink({});
}

}  // namespace
