#include <random>

#include <GLES2/gl2.h>

#include "engine/render/Texture.h"
#include "support/PixelTest.h"

using namespace engine;

namespace {

using TextureTest = PixelTest;

constexpr int kCell = 4;

/// What the texture should answer, worked out texel by texel: every texel of every square of 4 that holds a texel
/// which filtering can reach must be of the kind asked for, and known.
class Reference {
public:
    Reference(const Image& image) : image_(image), known_(image.pixels.size() / 4, true) {}

    /// The squares that a rectangle of new texels reaches into are no longer known.
    void forget(int x, int y, int width, int height) {
        for (int row = y / kCell * kCell; row < std::min((y + height - 1) / kCell * kCell + kCell, image_.height);
             ++row) {
            for (int column = x / kCell * kCell;
                 column < std::min((x + width - 1) / kCell * kCell + kCell, image_.width); ++column) {
                known_[row * image_.width + column] = false;
            }
        }
    }

    bool answer(bool opaque, Point low, Point high, bool repeats) const {
        if (!(low.x <= high.x && low.y <= high.y)) {
            return false;
        }
        const auto [left, right] = reach(low.x, high.x, image_.width, repeats);
        const auto [top, bottom] = reach(low.y, high.y, image_.height, repeats);
        for (int y = top / kCell * kCell; y < std::min(bottom / kCell * kCell + kCell, image_.height); ++y) {
            for (int x = left / kCell * kCell; x < std::min(right / kCell * kCell + kCell, image_.width); ++x) {
                const uint8_t alpha = image_.pixels[(y * image_.width + x) * 4 + 3];
                if (!known_[y * image_.width + x] || alpha != (opaque ? 255 : 0)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    /// The texels on either side of each point sampled from `from` to `to`, in shares of `side`.
    static std::pair<int, int> reach(float from, float to, int side, bool repeats) {
        const int first = static_cast<int>(std::floor(from * side)) - 1;
        const int last = static_cast<int>(std::ceil(to * side));
        if (first >= 0 && last <= side - 1) {
            return {first, last};
        }
        return repeats ? std::pair{0, side - 1}
                       : std::pair{std::clamp(first, 0, side - 1), std::clamp(last, 0, side - 1)};
    }

    const Image& image_;
    std::vector<bool> known_;
};

// A texture 301 texels wide keeps more than one word of squares in each row; the odd texels stand at the edges of
// squares and of words, where an answer that reads one square too few or too many goes wrong.
TEST_F(TextureTest, KnowsWhereItIsOpaqueOrClearByItsSquaresAtEveryEdgeAndForgetsWhatAnUpdateReaches) {
    constexpr int kWidth = 301;
    constexpr int kHeight = 23;
    Image image{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t alpha = x < 150 || (x >= 240 && x < 272 && y >= 8) ? 255 : 0;
            image.pixels.insert(image.pixels.end(), {alpha, alpha, alpha, alpha});
        }
    }
    // Half covered texels: in the first square, on the last square of the first word and the first of the second,
    // on the edge between the opaque and clear halves, and in the last, narrow column of squares.
    for (const auto& [x, y] : {std::pair{3, 3}, {255, 12}, {256, 20}, {147, 16}, {150, 4}, {300, 22}, {298, 0}}) {
        image.pixels[(y * kWidth + x) * 4 + 3] = 128;
    }
    Reference reference(image);
    Texture* texture = create<Texture>(image);
    texture->bind();

    std::mt19937 random(7);
    // Corners on whole texels, on the edges of squares and between them, and beyond the texture's edges.
    std::uniform_int_distribution<int> column(-6, kWidth + 6);
    std::uniform_int_distribution<int> row(-6, kHeight + 6);
    std::uniform_int_distribution<int> quarter(0, 3);
    const auto check = [&](int rounds) {
        int opaque = 0;
        int clear = 0;
        for (int i = 0; i < rounds; ++i) {
            int left = column(random);
            int right = left + std::uniform_int_distribution<int>(-2, 80)(random);
            int top = row(random);
            int bottom = top + std::uniform_int_distribution<int>(-2, 12)(random);
            const Point low{(left + quarter(random) / 4.f) / kWidth, (top + quarter(random) / 4.f) / kHeight};
            const Point high{(right + quarter(random) / 4.f) / kWidth, (bottom + quarter(random) / 4.f) / kHeight};
            for (const bool repeats : {false, true}) {
                texture->setRepeats(repeats);
                const bool isOpaque = texture->isOpaqueIn(low, high);
                const bool isClear = texture->isClearIn(low, high);
                ASSERT_EQ(isOpaque, reference.answer(true, low, high, repeats))
                    << "opaque from " << low.x * kWidth << ", " << low.y * kHeight << " to " << high.x * kWidth << ", "
                    << high.y * kHeight << (repeats ? ", repeating" : "");
                ASSERT_EQ(isClear, reference.answer(false, low, high, repeats))
                    << "clear from " << low.x * kWidth << ", " << low.y * kHeight << " to " << high.x * kWidth << ", "
                    << high.y * kHeight << (repeats ? ", repeating" : "");
                opaque += isOpaque;
                clear += isClear;
            }
        }
        // The rounds reach both answers, or they would show little.
        EXPECT_GT(opaque, rounds / 20);
        EXPECT_GT(clear, rounds / 20);
    };
    check(4000);

    // New texels, across the edge of two words and in the opaque half, leave their squares unknown.
    for (const auto& [x, y, width, height] : {std::array{250, 9, 11, 5}, {20, 0, 1, 1}, {100, 13, 9, 10}}) {
        const std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
        texture->update(x, y, width, height, pixels);
        reference.forget(x, y, width, height);
    }
    check(4000);

    texture->forgetCoverage();
    EXPECT_FALSE(texture->isOpaqueIn({0, 0}, {0.1f, 0.1f}));
    EXPECT_FALSE(texture->isClearIn({0.9f, 0}, {1, 0.1f}));
}

// What the renderer leaves bound where a call samples without showing what it samples: a texture that the textures
// bound on unit 0, while that unit is the active one, and not one that is gone or that GL bound without them.
TEST_F(TextureTest, TellsWhetherTheFirstUnitHoldsALivingTextureThatItBound) {
    Texture::activateUnit(0);
    Ref<Texture> texture = makeRef<Texture>(Image{1, 1, {255, 255, 255, 255}});
    texture->bind();
    EXPECT_TRUE(Texture::firstUnitHoldsOne());
    Texture::activateUnit(1);
    EXPECT_FALSE(Texture::firstUnitHoldsOne());
    Texture::activateUnit(0);
    EXPECT_TRUE(Texture::firstUnitHoldsOne());
    glBindTexture(GL_TEXTURE_2D, 0);
    Texture::forgetBinding();
    EXPECT_FALSE(Texture::firstUnitHoldsOne());
    texture->bind();
    EXPECT_TRUE(Texture::firstUnitHoldsOne());
    texture.reset();
    EXPECT_FALSE(Texture::firstUnitHoldsOne());
}

}  // namespace
