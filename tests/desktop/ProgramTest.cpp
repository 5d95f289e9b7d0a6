#include <gmock/gmock.h>

#include "support/Shell.h"
#include "support/TempFolder.h"

using testing::HasSubstr;

namespace {

TEST(ProgramTest, RefusesWhatCannotWorkInOneLine) {
    const TempFolder folder;
    const std::string file = folder.write("file", "");
    const std::string stray = folder.path() + "bin/vorn";
    const std::pair<std::string, const char*> cases[] = {
        {VORN_PROGRAM " --size 12", "--size"},
        {VORN_PROGRAM " --colour", "--colour"},
        {"SDL_VIDEODRIVER=dummy " VORN_PROGRAM, "OpenGL ES 2"},
        {VORN_PROGRAM " --headless --data-dir " + file + "/data", "file/data"},
        {"install -D " VORN_PROGRAM " " + stray + " && LD_LIBRARY_PATH=$(dirname " VORN_PROGRAM ")/../lib " + stray,
         "assets"},
    };
    for (const auto& [command, cause] : cases) {
        const auto [status, output] = runShell(command);
        EXPECT_GT(status, 0) << command;
        EXPECT_THAT(output, HasSubstr(cause));
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

TEST(ProgramTest, RunsFromAnyFolderAndEndsCleanlyWhenTerminated) {
    const TempFolder home;
    // The data folder is made after the window, which brings the signal handler.
    const auto [status, output] = runShell("cd " + home.path() +
                                           "; XDG_DATA_HOME=$PWD " VORN_PROGRAM
                                           " --headless & "
                                           "while [ ! -d vorn ] && kill -0 $!; do sleep 0.05; done; kill $!; wait $!");
    EXPECT_EQ(status, 0) << output;
}

}  // namespace
