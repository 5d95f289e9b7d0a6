/*
 * Draws a single tile of the building grid and judges it by the pixels of a screenshot. One test
 * compares the tile with a sprite of the same picture stretched to the same rectangle. The other
 * switches the fill off and on while the renderer repeats the drawing of unchanged nodes, and
 * checks that no stale picture stays and no new mismatch is counted.
 */
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "screens/city/grid/GridObjectView.h"
#include "support/PixelTest.h"

namespace {

using Type = GridObjectView::SpriteTileType;

using GridObjectViewTest = PixelTest;

TEST_F(GridObjectViewTest, ATileDrawsItsTrimmedPictureAsTheWholePictureStretchedOverIt) {
    // Comes before the lookup by type, which relies on the tile sprites being loaded.
    GridObjectView::initTilesSprites();
    engine::SpriteFrame* green = GridObjectView::getTextureName(Type::Green);
    // A picture without trimmed edges could not show whether the trimming is respected, so the
    // test insists on one.
    ASSERT_TRUE(green && green->isTrimmed());
    constexpr engine::Point kCorner{100, 60};

    // Twice the picture's size, so that a part drawn out of place shows.
    auto* grid = add<GridObjectView>();
    grid->setTileSize(green->originalSize() * 2);
    grid->setSpriteType(GridObjectView::kFree, Type::Green);
    grid->setDrawFill(true);
    grid->addTile(0, 0, GridObjectView::kFree);
    grid->setPosition(kCorner);
    // Taken while the grid still stands, as the sprite is later placed and scaled by this
    // rectangle.
    const engine::Rect quad = grid->getTile(0, 0)->quad();
    const engine::Image tiles = window_.screenshot();
    // Clears the scene, so that the second screenshot holds the sprite alone.
    grid->removeFromParent();

    auto* sprite = add<engine::Sprite>(green);
    // With the anchor at zero the position means the sprite's corner, as it does for the
    // rectangle's origin.
    sprite->setAnchor({});
    sprite->setPosition(kCorner + quad.origin);
    sprite->setScaleX(quad.size.width / green->originalSize().width);
    sprite->setScaleY(quad.size.height / green->originalSize().height);
    const engine::Image sprites = window_.screenshot();

    int differing = 0, greenPixels = 0;
    for (int y = 0; y < tiles.height; ++y) {
        for (int x = 0; x < tiles.width; ++x) {
            const engine::Rgba a = tiles.at(x, y), b = sprites.at(x, y);
            // Allows a difference of 2 in a channel, since the two ways of drawing may round
            // differently.
            const auto near = [](int p, int q) { return std::abs(p - q) <= 2; };
            differing += !(near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b));
            greenPixels += a.g > a.r + 40;
        }
    }
    EXPECT_EQ(differing, 0);
    // Two blank screenshots would also agree, so enough green must have been drawn.
    EXPECT_GT(greenPixels, 500);
}

/// The frames hand over what an unchanged node drew, and a build for testing reports a node that drew otherwise.
class GridObjectViewRepeatTest : public PixelTest {
protected:
    // The renderer is shared by the whole process, so the destructor switches both settings off
    // again for the tests that follow.
    GridObjectViewRepeatTest() {
        engine::Renderer::instance().setRepeatingUnchanged(true);
        engine::Renderer::instance().setCheckingRepeats(true);
    }
    ~GridObjectViewRepeatTest() override {
        engine::Renderer::instance().setRepeatingUnchanged(false);
        engine::Renderer::instance().setCheckingRepeats(false);
    }

    // Counts the pixels whose green exceeds their red by more than 40. Taking the screenshot also
    // draws a frame, which the test below makes use of.
    int greenPixels() {
        const engine::Image shot = window_.screenshot();
        int count = 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const engine::Rgba at = shot.at(x, y);
                count += at.g > at.r + 40;
            }
        }
        return count;
    }
};

TEST_F(GridObjectViewRepeatTest, TheFillSwitchedOffOrOnShowsInTheNextFrame) {
    GridObjectView::initTilesSprites();
    engine::SpriteFrame* green = GridObjectView::getTextureName(Type::Green);
    ASSERT_TRUE(green);
    engine::Renderer& renderer = engine::Renderer::instance();
    auto* grid = put<GridObjectView>({60, 60});
    grid->setTileSize(green->originalSize() * 2);
    grid->setSpriteType(GridObjectView::kFree, Type::Green);
    grid->setDrawFill(true);
    grid->addTile(0, 0, GridObjectView::kFree);
    ASSERT_GT(greenPixels(), 100);
    // Called for its frame alone: the unchanged grid is drawn once more before the count of faults
    // is noted.
    greenPixels();
    // Noted as a starting point, because the count may include faults from before.
    const int faults = renderer.repeatFaults();

    // As a moved building's footprint is put back: the fill goes with nothing else about the grid changed.
    grid->setDrawFill(false);
    EXPECT_EQ(greenPixels(), 0);
    // The first call sees the frame with the change, the second a frame in which nothing changed
    // and the drawing may be repeated. Neither may bring the old fill back.
    EXPECT_EQ(greenPixels(), 0);
    grid->setDrawFill(true);
    EXPECT_GT(greenPixels(), 100);
    EXPECT_EQ(renderer.repeatFaults(), faults);
}

}  // namespace
