#include "engine/render/Batches.h"
#include "engine/render/RenderTests.h"

using namespace renderTest;

namespace {

using BatchesTest = PixelTest;
using BatchRunTest = RepeatTest;

TEST_F(BatchesTest, BatchesByTextureAndSkipsWhatIsOffScreen) {
    Texture* shared = texture(1, {kR});
    put<Sprite>({0, 0}, shared);
    put<Sprite>({-50, 0}, texture(1, {kG}));
    put<Sprite>({5, 0}, shared);
    put<Sprite>({9, 0}, texture(1, {kB}));
    EXPECT_THAT(pixel(5, 0), IsColor(0xff0000));
    EXPECT_EQ(Renderer::instance().drawCalls(), 2);
}

TEST_F(BatchesTest, JoinsEarlierBatchesOnlyWhereNothingBetweenOverlapsAndDrawsTheSamePixels) {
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

TEST_F(BatchesTest, ManyQuadsOfThreePagesInAnyPlaceJoinAndDrawTheSamePixels) {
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

TEST_F(BatchesTest, WhatAScissorShowsJoinsTheBatchesAroundItAndHidesOnlyWhatItsOwnScissorShows) {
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

// A batch's area whose size rounded short of its last box's far edge would let a quad that overlaps only that edge pass
// over the batch to an earlier one, beneath the box that it overlaps, while the search that starts at the batch of the
// quad placed last stops there: the two searches would disagree. Figures met on the world map of a wide phone.
TEST_F(BatchesTest, AQuadOverlappingOnlyTheLastEdgeOfABatchDrawsAfterIt) {
    const BatchKind red{{texture(1, {kR})}};
    const BatchKind green{{texture(1, {kG})}};
    Batches batches;
    batches.setPlain(texture(1, {kW}));
    batches.setChecking(true);
    batches.open({2000, 1000});
    const auto place = [&](const BatchKind& kind, float x, float width) {
        const Rect box{{x, 0}, {width, 10}};
        return batches.place(kind, Quad{}, {box, batches.cellsOf(box)}, nullptr);
    };
    ASSERT_EQ(place(red, 0, 10), 0u);
    ASSERT_EQ(place(green, 20, 1425), 1u);
    // Both red quads overlap the green one, and begin a batch after it.
    ASSERT_EQ(place(red, 167.56012f, 10), 2u);
    const Rect last{{1439.16675f, 0}, {11.3077393f, 10}};
    ASSERT_EQ(place(red, last.minX(), last.size.width), 2u);
    // It starts a hair before the last red quad's far edge, past the green one's.
    const float next = 1450.47437f;
    ASSERT_LT(next, last.maxX());
    EXPECT_EQ(place(red, next, 14.3917236f), 2u) << "drawn after the quad that it overlaps";
    EXPECT_EQ(batches.faults(), 0) << "the search through the whole reach finds the same batch";
    batches.drop(batches.take());
}

TEST_F(BatchRunTest, QuadsHandedOverTogetherJoinTheBatchesThatTheirWalkFinds) {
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
TEST_F(BatchRunTest, ARunThatMeetsALaterBatchJoinsItsEarliestBatchOnlyUpToTheQuadThatOverlaps) {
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

}  // namespace
