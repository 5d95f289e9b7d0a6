#include <random>

#include "engine/render/Outline.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Sprite.h"
#include "support/PixelTest.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

using OutlineTest = PixelTest;

/// Whether a point lies in a convex polygon, or within `slack` of it.
bool holds(const std::vector<Point>& polygon, Point point, float slack) {
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point from = polygon[i];
        const Point side = polygon[(i + 1) % polygon.size()] - from;
        const Point to = point - from;
        const float length = std::hypot(side.x, side.y);
        if ((side.x * to.y - side.y * to.x) / length < -slack) {
            return false;
        }
    }
    return true;
}

TEST(Outline, FewerCornersStillHoldEveryPointAndStayInsideTheBounds) {
    std::mt19937 random(8);
    std::uniform_real_distribution<float> share(0, 1);
    const Rect bounds{10, 20, 300, 200};
    for (int round = 0; round < 200; ++round) {
        // Points in a diamond, as an upright building's foot has it, or anywhere in the bounds.
        const bool diamond = round % 2 == 0;
        std::vector<Point> points;
        for (int i = 0; i < 3 + round % 60; ++i) {
            float x = share(random);
            float y = share(random);
            if (diamond) {
                const float u = x - 0.5f, v = y - 0.5f;
                x = 0.5f + (u + v) / 2;
                y = 0.5f + (v - u) / 2;
            }
            points.push_back({bounds.minX() + x * bounds.size.width, bounds.minY() + y * bounds.size.height});
        }
        const std::vector<Point> hull = convexHull(points);
        const std::vector<Point> fewer = withFewerCorners(hull, 8, bounds);
        ASSERT_FALSE(fewer.empty()) << round;
        EXPECT_LE(fewer.size(), 8u);
        EXPECT_LE(areaOf(hull), areaOf(fewer) + 1e-2f);
        for (const Point point : points) {
            ASSERT_TRUE(holds(hull, point, 1e-3f)) << round;
            ASSERT_TRUE(holds(fewer, point, 1e-2f)) << round;
        }
        for (const Point corner : fewer) {
            EXPECT_TRUE(bounds.contains(corner)) << round;
        }
    }
    // Points on one line have no area, and two sides that part cannot meet.
    EXPECT_EQ(convexHull({{0, 0}, {1, 1}, {2, 2}}).size(), 2u);
    EXPECT_TRUE(withFewerCorners({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 3, {0, 0, 4, 4}).empty());
}

/// A picture with a diamond of colours, soft at its edge, in clear corners: the shape of a building's foot.
Image diamond(int width, int height) {
    Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    std::mt19937 random(5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float reach = std::abs(x + 0.5f - width / 2.f) / width + std::abs(y + 0.5f - height / 2.f) / height;
            uint8_t* texel = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
            if (reach < 0.5f) {
                texel[0] = static_cast<uint8_t>(random());
                texel[1] = static_cast<uint8_t>(random());
                texel[2] = static_cast<uint8_t>(random());
                texel[3] = reach < 0.45f ? 255 : static_cast<uint8_t>(random() % 255 + 1);
            }
        }
    }
    return image;
}

TEST_F(OutlineTest, ATrimmedPictureDrawnByItsOutlineDrawsWhatItsRectangleDrew) {
    auto* page = create<Texture>(diamond(120, 64));
    // The texture learns its pixels as it hands them to GL.
    EXPECT_TRUE(page->outlineIn({0, 0, 120, 64}).empty());
    page->bind();
    const Rect part{0, 0, 120, 64};
    const std::vector<Point> outline = page->outlineIn(part);
    ASSERT_GE(outline.size(), 4u);
    EXPECT_LE(outline.size(), 8u);
    EXPECT_LT(areaOf(outline), 0.7f * 120 * 64);

    // Scaled down and up, turned and flipped, and half off the window's edge. So small, it would spare too few
    // pixels to be worth two more quads.
    struct Placement {
        Point at;
        float scale, rotation;
        bool flipX, flipY;
        int quads;
    };
    for (const Placement placement : {Placement{{100, 100}, 1, 0, false, false, 3},
                                      {{90, 110}, 0.37f, 0, true, false, 1},
                                      {{100, 90}, 1.6f, 33, false, true, 3},
                                      {{10, 100}, 2.3f, 0, true, true, 3},
                                      {{50, 50}, 1.2f, 0, false, false, 3}}) {
        auto* sprite = add<Sprite>(page, part);
        sprite->setPosition(placement.at);
        sprite->setScale(placement.scale);
        sprite->setRotation(placement.rotation);
        sprite->setFlippedX(placement.flipX);
        sprite->setFlippedY(placement.flipY);
        int quads = 0;
        Renderer::instance().watchDrawCalls([&](const Node*, const Material&, auto drawn) { quads += drawn.size(); });
        const Image byOutline = window_.screenshot();
        EXPECT_EQ(quads, placement.quads) << "scale " << placement.scale;
        // A shader of its own, even the default one, draws the whole rectangle.
        sprite->setShader(ShaderProgram::defaultProgram());
        const Image byRectangle = window_.screenshot();
        Renderer::instance().watchDrawCalls(nullptr);
        int differing = 0;
        int furthest = 0;
        for (size_t i = 0; i < byOutline.pixels.size(); ++i) {
            const int apart = std::abs(byOutline.pixels[i] - byRectangle.pixels[i]);
            differing += apart > 0;
            furthest = std::max(furthest, apart);
        }
        // The driver interpolates the texture's coordinates over other triangles, which rounds a sample here and
        // there into the next step of its filtering: one level at most, and rarely.
        EXPECT_LE(furthest, 1) << "scale " << placement.scale;
        EXPECT_LT(differing, 200) << "scale " << placement.scale;
        sprite->removeFromParent();
    }
}

TEST_F(OutlineTest, APartThatItWouldSpareLittleOfThatReachesBeyondItsTextureOrThatChangesHasNone) {
    auto* page = create<Texture>(diamond(120, 64));
    page->bind();
    // The diamond's middle is wholly coloured, and 20 texels square is too small to be worth the quads.
    EXPECT_TRUE(page->outlineIn({40, 20, 40, 24}).empty());
    EXPECT_TRUE(page->outlineIn({0, 0, 20, 20}).empty());
    EXPECT_FALSE(page->outlineIn({0, 0, 120, 64}).empty());
    // Beyond its edges a texture stretches its border, or repeats, where the texels in sight are not the part's.
    EXPECT_TRUE(page->outlineIn({0, 0, 140, 64}).empty());
    page->setRepeats(true);
    EXPECT_TRUE(page->outlineIn({0, 0, 120, 64}).empty());
    page->setRepeats(false);
    EXPECT_FALSE(page->outlineIn({0, 0, 120, 64}).empty());
    // New texels in a corner: the texture no longer knows that it is clear.
    const std::vector<uint8_t> corner(4 * 4 * 4, 255);
    page->update(0, 0, 4, 4, corner);
    EXPECT_TRUE(page->outlineIn({0, 0, 120, 64}).empty());
}

TEST_F(OutlineTest, ASpriteDrawsByTheOutlineThatItsTextureKnowsNow) {
    auto* page = create<Texture>(diamond(120, 64));
    page->bind();
    put<Sprite>({}, page, Rect{0, 0, 120, 64});
    int quads = 0;
    Renderer::instance().watchDrawCalls([&](const Node*, const Material&, auto drawn) { quads += drawn.size(); });
    EXPECT_THAT(pixel(1, 62), IsColor(0));
    EXPECT_EQ(quads, 3);
    // New texels in the upper left corner, which the outline left out.
    page->update(0, 0, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    quads = 0;
    EXPECT_THAT(pixel(1, 62), IsColor(0xffffff));
    EXPECT_EQ(quads, 1);
    Renderer::instance().watchDrawCalls(nullptr);
}

TEST_F(OutlineTest, SpritesThatTakeTheirFramesInTurnDrawByTheOutlinesThatTheTextureKnowsNow) {
    // Two diamonds side by side, a frame of each, shown by two sprites in turn as an animation's pictures are.
    const Image one = diamond(120, 64);
    Image two{240, 64, std::vector<uint8_t>(240 * 64 * 4)};
    for (int row = 0; row < 64; ++row) {
        for (const int left : {0, 120}) {
            std::copy_n(&one.pixels[row * 120 * 4], 120 * 4, &two.pixels[(row * 240 + left) * 4]);
        }
    }
    auto* page = create<Texture>(std::move(two));
    page->bind();
    auto* first = create<SpriteFrame>(page, Rect{0, 0, 120, 64});
    auto* second = create<SpriteFrame>(page, Rect{120, 0, 120, 64});
    auto* lower = put<Sprite>({}, first);
    auto* upper = put<Sprite>({0, 100}, second);
    int quads = 0;
    Renderer::instance().watchDrawCalls([&](const Node*, const Material&, auto drawn) { quads += drawn.size(); });
    const auto expect = [&](uint32_t lowerCorner, uint32_t upperCorner, int quadsDrawn) {
        // The upper left texel of each sprite's picture, and the quads of one frame.
        EXPECT_THAT(pixel(1, 62), IsColor(lowerCorner));
        quads = 0;
        EXPECT_THAT(pixel(1, 162), IsColor(upperCorner));
        EXPECT_EQ(quads, quadsDrawn);
    };
    expect(0, 0, 6);
    lower->setFrame(second);
    upper->setFrame(first);
    expect(0, 0, 6);
    // New texels in the first picture's corner, which its outline left out: its frame kept that outline.
    page->update(0, 0, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    expect(0, 0xffffff, 4);
    lower->setFrame(first);
    upper->setFrame(second);
    expect(0xffffff, 0, 4);
    // The same rectangle of another texture, which knows no outline of it.
    auto* full = create<Texture>(Image{240, 64, std::vector<uint8_t>(240 * 64 * 4, 255)});
    full->bind();
    upper->setTexture(full);
    expect(0xffffff, 0xffffff, 2);
    Renderer::instance().watchDrawCalls(nullptr);
}

TEST_F(OutlineTest, AnAtlasLooksForItsPicturesOutlinesAsItLoads) {
    // A whole diamond, its left half, and a part too small to be worth an outline.
    const TempFolder folder;
    const std::string picture = folder.path() + "diamonds.png";
    ASSERT_TRUE(diamond(120, 64).savePng(picture));
    const std::string list =
        folder.write("diamonds.plist",
                     "<plist><dict><key>frames</key><dict>"
                     "<key>outlined_whole.png</key><dict><key>frame</key><string>{{0,0},{120,64}}</string></dict>"
                     "<key>outlined_half.png</key><dict><key>frame</key><string>{{0,0},{60,64}}</string></dict>"
                     "<key>outlined_small.png</key><dict><key>frame</key><string>{{50,20},{20,20}}</string></dict>"
                     "</dict></dict></plist>");
    ASSERT_TRUE(SpriteFrame::loadAtlas(list));
    for (const char* name : {"outlined_whole.png", "outlined_half.png", "outlined_small.png"}) {
        SpriteFrame* frame = SpriteFrame::find(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_TRUE(frame->texture()->knowsOutline(frame->rect())) << name;
    }
    // What was found is what a sprite of the frame draws by.
    SpriteFrame* whole = SpriteFrame::find("outlined_whole.png");
    EXPECT_EQ(whole->outline().corners, &whole->texture()->outlineIn(whole->rect()));
    EXPECT_FALSE(whole->outline().corners->empty());
    // Kept for as long as the texture, without the room that finding it took.
    EXPECT_EQ(whole->outline().corners->capacity(), whole->outline().corners->size());
    EXPECT_TRUE(SpriteFrame::find("outlined_small.png")->outline().corners->empty());
    put<Sprite>({}, whole);
    int quads = 0;
    Renderer::instance().watchDrawCalls([&](const Node*, const Material&, auto drawn) { quads += drawn.size(); });
    EXPECT_THAT(pixel(1, 62), IsColor(0));
    EXPECT_EQ(quads, 3);
    Renderer::instance().watchDrawCalls(nullptr);
}

}  // namespace
