#include <filesystem>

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
        writeGoodSources();
        sources_.write(file, "# A comment\n" + entry + "\n");
        const auto [status, output] = build();
        EXPECT_EQ(status, 1) << entry;
        EXPECT_THAT(output, HasSubstr(file + ":2")) << entry;
    }
}

}  // namespace
