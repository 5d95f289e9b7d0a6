#include <filesystem>

#include <gmock/gmock.h>

#include "engine/action/Actions.h"
#include "engine/platform/Files.h"
#include "engine/render/NineSlice.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "support/PixelTest.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

/// Pictures of an atlas that trims its margins, beside the same pictures kept whole as loose files: whatever draws a
/// trimmed frame must put every pixel where the whole picture puts it.
class TrimmedPicturesTest : public PixelTest {
protected:
    static constexpr const char* kCityPage = "graphics_active_animation_city_hall_02_0.plist";

    TrimmedPicturesTest() {
        for (const std::string name : {"atlases.txt", "palette.txt", "svg"}) {
            std::filesystem::copy(VORN_ASSET_SOURCES "/" + name, sources_.path() + name);
        }
        // Off centre, so that the kept part has an offset; the panel's insets cross its margins.
        sources_.write("pictures/trim.txt",
                       "@atlas city\n"
                       "spot        48x40  svg coin scale=0.45 x=0.2 y=0.15 + svg mark shape=cross scale=0.2 x=0.1\n"
                       "box         60x50  svg panel scale=0.7 x=-0.1 y=0.05\n"
                       "clear       20     svg fill alpha=0\n"
                       "@loose\n"
                       "spot_whole  48x40  svg coin scale=0.45 x=0.2 y=0.15 + svg mark shape=cross scale=0.2 x=0.1\n"
                       "box_whole   60x50  svg panel scale=0.7 x=-0.1 y=0.05\n");
        sources_.write("sounds.txt", "ping bell C5 length=0.1\n");
        sources_.write("texts/few.tsv", "1\tOne\n");
        const ShellResult built =
            runShell(VORN_ASSET_TOOL " --sources " + sources_.path() + " --output " + output_.path());
        EXPECT_EQ(built.status, 0) << built.output;
        Files::setSearchPaths({output_.path()});
        EXPECT_TRUE(SpriteFrame::loadAtlas(kCityPage));
    }

    static SpriteFrame* whole(const std::string& name) {
        return create<SpriteFrame>(Texture::load(name + "_whole.png"));
    }

    /// Draws what `show` puts in the scene for each frame, and counts the pixels that differ, and those drawn at all.
    template <class Show>
    void expectSamePixels(SpriteFrame* whole, SpriteFrame* trimmed, Show show) {
        std::vector<Image> shots;
        for (SpriteFrame* frame : {whole, trimmed}) {
            scene_->removeAllChildren();
            show(frame);
            shots.push_back(window_.screenshot());
        }
        int differing = 0, drawn = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const Rgba a = shots[0].at(x, y), b = shots[1].at(x, y);
                const auto near = [](int p, int q) { return std::abs(p - q) <= 2; };
                differing += !(near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b));
                drawn += a.r + a.g + a.b != 0;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 100);
    }

    TempFolder sources_;
    TempFolder output_;
};

TEST_F(TrimmedPicturesTest, KeepTheirWholeSizeAndOnlyWhatIsNotTransparent) {
    SpriteFrame* spot = SpriteFrame::find("spot.png");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->originalSize(), (Size{48, 40}));
    EXPECT_LT(spot->rect().size.width, 30);
    EXPECT_NE(spot->offset(), Point{});
    EXPECT_EQ(create<Sprite>(spot)->contentSize(), (Size{48, 40}));
    EXPECT_EQ(create<NineSlice>(SpriteFrame::find("box.png"))->contentSize(), (Size{60, 50}));
    // A picture with nothing to show keeps a pixel of it.
    EXPECT_EQ(SpriteFrame::find("clear.png")->rect().size, (Size{1, 1}));
    EXPECT_EQ(SpriteFrame::find("clear.png")->originalSize(), (Size{20, 20}));
}

TEST_F(TrimmedPicturesTest, SpritesDrawWhereTheWholePictureWouldFlippedTurnedOrScaled) {
    struct Pose {
        bool flipX, flipY;
        float rotation, scale;
    };
    for (const Pose pose : {Pose{false, false, 0, 1},
                            {true, false, 0, 1},
                            {false, true, 0, 1},
                            {true, true, 0, 1},
                            {false, false, 0, 3},
                            {true, false, 30, 2.6f},
                            {false, true, -75, 1.7f}}) {
        expectSamePixels(whole("spot"), SpriteFrame::find("spot.png"), [&](SpriteFrame* frame) {
            auto* sprite = add<Sprite>(frame);
            sprite->setPosition({100, 97});
            sprite->setFlippedX(pose.flipX);
            sprite->setFlippedY(pose.flipY);
            sprite->setRotation(pose.rotation);
            sprite->setScale(pose.scale);
        });
    }
}

TEST_F(TrimmedPicturesTest, AnAnimationThroughPicturesOfSeveralSizesDrawsEachWhereItsWholePictureWould) {
    // As the map's crossed swords take turns: each frame keeps a part of another size at another offset.
    SpriteFrame* const wholeBox = whole("box");
    SpriteFrame* const wholeSpot = whole("spot");
    expectSamePixels(wholeBox, SpriteFrame::find("box.png"), [&](SpriteFrame* first) {
        SpriteFrame* const second = first == wholeBox ? wholeSpot : SpriteFrame::find("spot.png");
        auto* sprite = add<Sprite>(first);
        sprite->setPosition({100, 97});
        sprite->setFlippedX(true);
        sprite->setScale(2.5f);
        sprite->runAction(action::animate({first, second}, 1));
        step(45);
    });
}

TEST_F(TrimmedPicturesTest, NineSlicesStretchAsTheWholePictureWould) {
    struct Stretch {
        Size size;
        NineSlice::Insets insets;
    };
    for (const Stretch stretch :
         {Stretch{{150, 120}, {}}, Stretch{{170, 90}, {14, 12, 10, 8}}, Stretch{{40, 30}, {25, 20, 25, 20}}}) {
        expectSamePixels(whole("box"), SpriteFrame::find("box.png"), [&](SpriteFrame* frame) {
            put<NineSlice>({10, 20}, frame, stretch.insets)->setPreferredSize(stretch.size);
        });
    }
}

TEST_F(TrimmedPicturesTest, ParticlesDrawAsTheWholePictureWould) {
    expectSamePixels(whole("spot"), SpriteFrame::find("spot.png"), [&](SpriteFrame* frame) {
        auto* emitter = put<ParticleEmitter>({100, 100});
        ParticleEmitter::Settings& settings = emitter->settings();
        settings.maxParticles = 1;
        settings.rate = 1000;
        settings.life = {100};
        settings.startSize = settings.endSize = {90};
        settings.spin = {400};
        settings.endColor = settings.startColor;
        emitter->setFrame(frame);
        step(2);
    });
}

}  // namespace
