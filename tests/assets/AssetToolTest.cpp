/*
 * Runs the asset tool as a command on a small set of sources and checks its exit status, its
 * messages and the pages it writes. The fixture copies the shared sources and adds one picture,
 * one sound and one text. Tests then rewrite these and build again into the same folder, so a
 * later build meets what an earlier one left.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include <gmock/gmock.h>

#include "support/Shell.h"
#include "support/TempFolder.h"

using testing::HasSubstr;

namespace {

class AssetToolTest : public testing::Test {
protected:
    AssetToolTest() {
        for (const std::string name : {"atlases.txt", "palette.txt", "svg"}) {
            std::filesystem::copy(VORN_ASSET_SOURCES "/" + name, sources_.path() + name);
        }
        writeGoodSources();
    }

    void writeGoodSources() {
        sources_.write("pictures/few.txt", "dot 8 svg fill\n");
        sources_.write("sounds.txt", "ping bell C5 length=0.1\n");
        sources_.write("texts/few.tsv", "1\tOne\n");
    }

    ShellResult build() {
        return runShell(VORN_ASSET_TOOL " --sources " + sources_.path() + " --output " + output_.path());
    }

    TempFolder sources_;
    TempFolder output_;
};

TEST_F(AssetToolTest, WritesOnlyWhatChanged) {
    EXPECT_THAT(build().output, HasSubstr("Wrote"));
    EXPECT_EQ(build().output, "");
    sources_.write("texts/few.tsv", "1\tUno\n");
    // The space after the 1 keeps a count such as 10 from matching.
    EXPECT_THAT(build().output, HasSubstr("Wrote 1 "));
}

TEST_F(AssetToolTest, AWrongEntryStopsItWithFileAndLine) {
    for (const auto& [file, entry] : {std::pair<std::string, std::string>{"pictures/few.txt", "dot 8 svg absent"},
                                      {"pictures/few.txt", "dot 8 svg fill colour=red"},
                                      {"pictures/few.txt", "dot 8 svg fill color=nocolour"},
                                      {"pictures/few.txt", "dot big svg fill"},
                                      {"pictures/few.txt", "dot 8 glyph Q"},
                                      {"pictures/few.txt", "dot = absent"},
                                      {"sounds.txt", "ping kazoo C5"},
                                      {"texts/few.tsv", "1 One"}}) {
        // Puts back the files that the previous round spoiled, so that only this round's entry is
        // wrong.
        writeGoodSources();
        sources_.write(file, "# A comment\n" + entry + "\n");
        const auto [status, output] = build();
        EXPECT_EQ(status, 1) << entry;
        EXPECT_THAT(output, HasSubstr(file + ":2")) << entry;
    }
}

// An 8-pixel dot takes 8 + 2 + 2 = 12 pixels each way; the width goes up to the next power of two,
// 16, while the height stays 12. With the bar it is 12 + 604 = 616, so 1024. Two bars of 2004 need
// 4008, so 4096, side by side and not stacked.
TEST_F(AssetToolTest, APageIsAsNarrowAsItsPicturesAllow) {
    // Each picture takes two pixels more on every side, its edge repeated.
    for (const auto& [pictures, width, height] : {std::tuple{"dot 8 svg fill\n", 16, 12},
                                                  {"dot 8 svg fill\nbar 600x8 svg fill\n", 1024, 12},
                                                  {"bar 2000x8 svg fill\nrod 2000x8 svg fill color=red\n", 4096, 12}}) {
        SCOPED_TRACE(pictures);
        sources_.write("pictures/few.txt", pictures);
        ASSERT_EQ(build().status, 0);
        std::ifstream file(output_.path() + "graphics_active_!_new_interface_gui_elements_0.png", std::ios::binary);
        const std::string png{std::istreambuf_iterator<char>(file), {}};
        ASSERT_GE(png.size(), 24u);
        // The header's width and height, big-endian.
        const auto side = [&png](size_t at) {
            // Without the casts a byte above 127 could be negative where `char` is signed, and
            // would spoil the higher bits. A width of 1024 has the bytes 0, 0, 4, 0, and 4 << 8
            // gives 1024.
            return static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
                   static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]);
        };
        EXPECT_EQ(side(16), width);
        EXPECT_EQ(side(20), height);
    }
}

}  // namespace
