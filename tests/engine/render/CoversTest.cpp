#include "engine/render/RenderTests.h"

using namespace renderTest;

namespace {

using CoversTest = PixelTest;

TEST_F(CoversTest, LeavesOutWhatDrawsNothingOrLiesUnderAnOpaqueCoverAndDrawsTheSamePixels) {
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

TEST_F(CoversTest, AQuadThatACoverHidesMuchOfIsDrawnOnlyAroundItWithTheSamePixels) {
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

TEST_F(CoversTest, WhatTheCoverOfTheFramesBeforeHidesIsLeftOutWhileItsTimersRunAndShowsAgainWhenTheCoverGoes) {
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

TEST_F(CoversTest, HandingOverEarlySendsTheCoveringGroundWhileTheFrameIsVisitedAndDrawsTheSamePixels) {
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

TEST_F(CoversTest, HandingOverEarlyWaitsWhereACoverHidMuchOfTheGroundInTheFrameBefore) {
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

}  // namespace
