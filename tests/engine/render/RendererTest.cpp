/*
 * Small scenes are drawn and their pixels compared with colours worked out by hand, or with a
 * second drawing that must come out the same. Nodes go into the fixture's scene, and heights count
 * from the bottom of the picture. The renderer and the log sink outlive a test, so one that turns
 * reordering off, watches draw calls or redirects the log puts that back before it ends. Where a
 * slice keeps what it learnt of its picture, frames are drawn before the one that counts. The last
 * test draws nothing and only loads damaged files.
 */
#include "engine/render/RenderTests.h"

using namespace renderTest;

namespace {

// Texels are listed from the top row down, so (10, 11) shows the first, kR, and (11, 10) the last,
// white at alpha 128, which over black gives 0x808080.
TEST_F(RendererTest, SpritesAreUprightTintedAndBlended) {
    auto* sprite = put<Sprite>({10, 10}, texture(2, {kR, kG, kB, {255, 255, 255, 128}}));
    EXPECT_THAT(pixel(10, 11), IsColor(0xff0000));
    EXPECT_THAT(pixel(11, 10), IsColor(0x808080));
    sprite->setFlippedX(true);
    EXPECT_THAT(pixel(10, 11), IsColor(0x00ff00));
    sprite->setColor({255, 128, 0});
    sprite->setOpacity(128);
    // The flip has brought the half-transparent white texel to this corner. Opacity takes its 128
    // to 128 * 128 / 255 = 64, or 0x40, in red; the tint halves that to 0x20 in green and leaves
    // no blue.
    EXPECT_THAT(pixel(10, 10), IsColor(0x402000));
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
    // This green square spans 10 to 30 and lies wholly inside the opaque picture drawn next, which
    // spans 5 to 45. The pair 100 to the right is laid out alike, but with the picture rendered
    // over a clear background.
    put<Sprite>({10, 10}, texture(1, {kG}))->setScale(20);
    put<Sprite>({5, 5}, opaque)->setScale(2);
    put<Sprite>({110, 10}, texture(1, {kG}))->setScale(20);
    put<Sprite>({105, 5}, clear)->setScale(2);

    Renderer& renderer = Renderer::instance();
    size_t quads = 0;
    // The callback adds to a local by reference, so it has to be taken off again before the test
    // returns.
    renderer.watchDrawCalls([&](const Node*, const Material&, std::span<const Quad> drawn) { quads += drawn.size(); });
    renderer.setReordering(false);
    const Image everything = window_.screenshot();
    renderer.setReordering(true);
    // The frame drawn in order was counted too, so the count starts again for the frame under
    // test.
    quads = 0;
    const Image leftOut = window_.screenshot();
    renderer.watchDrawCalls(nullptr);

    // Of four sprites only the green one under the opaque picture is left out. The one under the
    // other picture stays, although blue fills that picture entirely.
    EXPECT_EQ(quads, 3u);
    EXPECT_TRUE(leftOut.pixels == everything.pixels);
    // This is texel (15, 15) of the opaque picture, as (35 - 5) / 2 = 15: right of the blue layer,
    // which is 10 wide, and above the glow, which is 10 high, so the bare red background shows.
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
        // Draw calls expected in the second frame. One texel that is not clear is enough for the
        // slice to be drawn, and its quads share a texture, so they join into one call.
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
    // The settings that the changed slice should have reached, from which an equal one is made
    // anew.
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
        // Changes the slice on show and notes the same in the settings. The cases that write
        // texels leave the slice alone: both slices share the texture, so the new one shows the
        // new texels as well.
        std::function<void(NineSlice&, Settings&)> make;
    } cases[] = {
        {"resized", corners,
         [](NineSlice& slice, Settings& s) {
             // The assignment yields the value that it stores, so slice and settings cannot
             // differ.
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
        // Taken before `show`, which removes the changed slice from the scene.
        const Image changed = window_.screenshot();
        show(settings);
        const Image anew = window_.screenshot();
        EXPECT_TRUE(changed.pixels == anew.pixels);
    }
}

TEST_F(RendererTest, ClipsByGeometryNestedAndInverted) {
    constexpr Rgba kClear{0, 0, 0, 0};
    // The stencil is a fully transparent layer, so the clipping has to go by its shape and not by
    // its alpha.
    auto* outer = add<ClippingNode>(create<ColorLayer>(kClear, Size{100, 100}));
    auto* hole = create<ClippingNode>(create<ColorLayer>(kClear, Size{50, 50}));
    hole->setInverted(true);
    hole->addChild(create<ColorLayer>(kR));
    outer->addChild(hole);
    // Added after the clipping nodes and outside their area, it shows only if clipping ends with
    // them.
    put<ColorLayer>({180, 180}, kG);

    EXPECT_THAT(pixel(49, 49), IsColor(0));
    EXPECT_THAT(pixel(50, 50), IsColor(0xff0000));
    EXPECT_THAT(pixel(100, 99), IsColor(0));
    EXPECT_THAT(pixel(190, 190), IsColor(0x00ff00));
}

TEST_F(RendererTest, ARenderedTextureIsUpright) {
    // The red layer fills the lower half of the texture; a picture turned upside down would swap
    // the two colours below.
    put<Sprite>({}, renderToTexture(*create<ColorLayer>(kR, Size{20, 10}), 20, 20, kB));
    EXPECT_THAT(pixel(5, 5), IsColor(0xff0000));
    EXPECT_THAT(pixel(5, 15), IsColor(0x0000ff));
}

TEST_F(RendererTest, AGreyAndAlphaTextureDrawsAsItsWhiteTwinInRgbaWhateverTheWidthOfItsRows) {
    // Coverage written in rectangles of odd widths at odd places, before the first draw and after it, as glyphs are.
    constexpr int kWidth = 7;
    constexpr int kHeight = 5;
    // Two bytes a texel make rows of 6, 10 or 2 bytes in the writes below, none a multiple of GL's
    // default row alignment of 4. Rows of four-byte texels always are, so the twin shows what is
    // right.
    auto* grey = create<Texture>(kWidth, kHeight, Texture::Texels::GreyAlpha);
    auto* rgba = create<Texture>(kWidth, kHeight);
    const auto write = [&](int x, int y, int width, int height, int seed) {
        std::vector<uint8_t> twoBytes;
        std::vector<uint8_t> fourBytes;
        for (int i = 0; i < width * height; ++i) {
            // The cast wraps past 255, as with seed 90 and i = 4, where 278 becomes 22.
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
        // Each sprite is 7 * 13 = 91 wide and so stays within its half of the picture.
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
    // The pixel's middle, (45.5, 32.5), is the middle of texel (3, 2) at 13 pixels a texel, so
    // filtering mixes in no neighbour.
    EXPECT_THAT(pixel(45, 32), IsColor(0xffffff));
    // Texel (0, 0), in the top row, which none of the writes reached.
    EXPECT_THAT(pixel(6, 58), IsColor(0x0000ff));
}

TEST_F(RendererTest, APngLoadedBandByBandDrawsAsItsWholeDecodeAndOneCutShortGivesNothing) {
    // Rows in several bands, the last one short, with straight alpha that the upload must premultiply.
    constexpr int kWidth = 4;
    constexpr int kHeight = 150;
    Image image{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Levels rise by one a row, so a row out of place shows, most clearly in the opaque
            // column 1, where alpha does not scale the steps down.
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
    // Two thirds of the file keep its header, so loading has to fail further on, in the data.
    bytes.resize(bytes.size() * 2 / 3);
    std::string console;
    setLogSink([&](std::string_view line) { console += line; });
    EXPECT_EQ(Texture::load(folder.write("short.png", bytes)), nullptr);
    EXPECT_THAT(console, testing::HasSubstr("short.png"));
    // The sink refers to the local `console` and must not outlive it.
    setLogSink({});
}

TEST(BrokenFileTest, IsNamedInTheLogAndGivesNothing) {
    const TempFolder folder;
    std::string console;
    setLogSink([&](std::string_view line) { console += line; });
    // The log gathers over all cases, so no name may be part of another, or an earlier line could
    // pass for a later file's.
    for (const auto& [name, bytes] : {std::pair{"empty.png", ""},
                                      {"text.png", "hello"},
                                      {"cut.png", "\x89PNG\r\n\x1a\n...."},
                                      {"cut.plist", "<plist><dict><key>frames"},
                                      {"odd.plist", "<plist><dict><key>frames</key></dict></plist>"},
                                      {"textureless.plist", "<plist><dict/></plist>"}}) {
        const std::string path = folder.write(name, bytes);
        // Pictures and atlases load through different calls; the comparison with null turns the
        // first into a bool like the second, false where loading failed.
        EXPECT_FALSE(path.ends_with(".png") ? Texture::load(path) != nullptr : SpriteFrame::loadAtlas(path)) << name;
        EXPECT_THAT(console, testing::HasSubstr(name));
    }
    setLogSink({});
}

}  // namespace
