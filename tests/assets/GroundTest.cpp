/*
 * Has the asset tool draw three grounds and checks that each can be laid beside itself, in both
 * directions, without a visible seam. The colour change from the last column or row to the first
 * is held against the average change between neighbours inside the same picture.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "engine/render/Image.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

// Must equal the size given for each land in the list below, since the wrap is measured from
// `kSide - 1` to 0.
constexpr int kSide = 128;

/// How much the colour changes from one column (or row) to the next, on average over the picture's height.
double step(const engine::Image& image, int a, int b, bool columns) {
    double sum = 0;
    for (int i = 0; i < kSide; ++i) {
        const engine::Rgba p = columns ? image.at(a, i) : image.at(i, a);
        const engine::Rgba q = columns ? image.at(b, i) : image.at(i, b);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    // The three channels are added, not averaged, so a step lies between 0 and 765.
    return sum / kSide;
}

TEST(GroundTest, EachLandRepeatsWithoutASeam) {
    TempFolder sources, output;
    for (const std::string name : {"atlases.txt", "palette.txt", "svg"}) {
        std::filesystem::copy(VORN_ASSET_SOURCES "/" + name, sources.path() + name);
    }
    sources.write("pictures/lands.txt",
                  "@loose\nmeadow 128 ground meadow\ndesert 128 ground desert\n"
                  "swamp 128 ground swamp\n");
    sources.write("sounds.txt", "ping bell C5 length=0.1\n");
    const auto [status, said] = runShell(VORN_ASSET_TOOL " --sources " + sources.path() + " --output " + output.path());
    ASSERT_EQ(status, 0) << said;

    for (const std::string land : {"meadow", "desert", "swamp"}) {
        SCOPED_TRACE(land);
        std::ifstream file(output.path() + land + ".png", std::ios::binary);
        const auto image = engine::Image::decode((std::ostringstream() << file.rdbuf()).str(), land);
        ASSERT_TRUE(image && image->width == kSide && image->height == kSide);
        for (const bool columns : {true, false}) {
            double within = 0;
            for (int i = 8; i < kSide - 8; i += 8) {
                // The loop takes 14 samples, from 8 to 112, and (128 - 16) / 8 is 14, so the sum
                // is their mean. With a mean of 10 the edge must stay below 16; the added 1 leaves
                // room for flat ground.
                within += step(*image, i, i + 1, columns) / ((kSide - 16) / 8);
            }
            // Across the edge the land goes on as it does anywhere else.
            EXPECT_LT(step(*image, kSide - 1, 0, columns), 1.5 * within + 1) << (columns ? "columns" : "rows");
        }
    }
}

}  // namespace
