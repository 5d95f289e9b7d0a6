#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/Census.h"
#include "support/TempFolder.h"

namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Two checks of one build can run one test at once, and each writes the test's record.
TEST(CensusRecord, ARecordIsReplacedWholeBesideAnotherRunsDraft) {
    const TempFolder folder;
    const std::filesystem::path record = std::filesystem::path(folder.path()) / "census" / "Some.Test";
    census::replaceRecord(record, "1\t0\t0\tfirst\n");
    EXPECT_EQ(contents(record), "1\t0\t0\tfirst\n");

    // The other run's draft, written under any name but the record's own, stays its own to put in place.
    std::ofstream(record.string() + ".new") << "other";
    census::replaceRecord(record, "2\t0\t0\tsecond\n");
    EXPECT_EQ(contents(record), "2\t0\t0\tsecond\n");
    EXPECT_EQ(contents(record.string() + ".new"), "other");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(record.parent_path()), {}), 2)
        << "no draft of this run is left behind";
}
