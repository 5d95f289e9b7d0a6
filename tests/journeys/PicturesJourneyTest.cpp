#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "support/Environment.h"
#include "support/JourneyTest.h"
#include "support/ShapesJourney.h"
#include "support/TempFolder.h"

namespace {

/// Pictures on for as long as it lives, into a folder of its own; VORN_SHOTS is then as it was.
class PicturesOn {
public:
    /// The picture that a journey's `shot(name)` wrote; empty where it wrote none.
    engine::Image picture(const std::string& name) const {
        const std::optional<std::string> bytes = engine::Files::read(folder_.path() + name + ".png");
        return bytes ? engine::Image::decode(*bytes, name).value_or(engine::Image{}) : engine::Image{};
    }

private:
    TempFolder folder_;
    EnvironmentVariable shots_{"VORN_SHOTS", folder_.path().c_str()};
};

/// The cells of a four by four grid over the picture in which it draws next to nothing: a colour or two, as where the
/// screen lay beyond what the window could hold, or where nothing was drawn at all. The city fills every cell.
std::vector<std::string> blankCells(const engine::Image& picture) {
    constexpr int kCells = 4;
    constexpr size_t kFewestColours = 8;
    std::vector<std::string> blank;
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            std::set<std::tuple<uint8_t, uint8_t, uint8_t>> colours;
            for (int y = row * picture.height / kCells; y < (row + 1) * picture.height / kCells; ++y) {
                for (int x = column * picture.width / kCells; x < (column + 1) * picture.width / kCells; ++x) {
                    const engine::Rgba pixel = picture.at(x, y);
                    colours.emplace(pixel.r, pixel.g, pixel.b);
                }
            }
            if (colours.size() < kFewestColours) {
                blank.push_back("column " + std::to_string(column) + " of row " + std::to_string(row) +
                                " from the top");
            }
        }
    }
    return blank;
}

/// Pictures on before the journey is made, since it opens its window only for them.
class PicturesAtShapes : protected PicturesOn, public ShapesJourney {};

// A sweep that reopens the game at a larger shape than its first draws every picture at the shape of its own.
TEST_P(PicturesAtShapes, EachPictureIsWholeAtItsOwnShape) {
    atEveryShape([this](const Shape& shape) { shot("city-" + sizeName(shape)); });
    for (const Shape& shape : GetParam()) {
        SCOPED_TRACE(sizeName(shape));
        const engine::Image drawn = picture("city-" + sizeName(shape));
        ASSERT_EQ(drawn.width, static_cast<int>(shape.width));
        ASSERT_EQ(drawn.height, static_cast<int>(shape.height));
        EXPECT_THAT(blankCells(drawn), testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PicturesAtShapes, testing::Values(Shapes{{1176, 664}, {2224, 1668}}), shapesName);

/// A journey that a test runs by hand, as the test program runs one journey after another on a pattern.
class Journey final : public JourneyTest {
public:
    void TestBody() override {}

    using JourneyTest::enterCity;
    using JourneyTest::shot;
};

TEST(PicturesOfJourneysInOneProcess, TheSecondJourneysPicturesAreAsWholeAsTheFirsts) {
    const PicturesOn pictures;
    for (const char* name : {"first", "second"}) {
        Journey journey;
        journey.enterCity();
        journey.shot(name);
    }
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(blankCells(pictures.picture(name)), testing::IsEmpty());
    }
}

}  // namespace
