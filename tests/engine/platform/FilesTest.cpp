/*
 * Checks file lookup, replacement of files and file names against real temporary folders. Failures
 * are real too: one test lowers the process's file size limit, others have a write killed after a
 * chosen step. What must hold is that a path has either its old content or its new one, and that
 * leftovers of killed writes can be told from other files and removed. Search paths and the
 * writable path are settings of the whole process.
 */
#include <algorithm>
#include <csignal>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "support/KilledWrites.h"
#include "support/TempFolder.h"

using engine::Files;

namespace {

/// Puts back the places that bare names are looked up in, from which the tests after this one in the same process read
/// the game's layouts and pictures.
struct KeptPlaces {
    // Both lists are copied at construction, so an instance must exist before the test changes
    // either of them.
    const std::vector<std::string> searchPaths = Files::searchPaths();
    const std::vector<std::string> directories = Files::directories();

    ~KeptPlaces() {
        Files::setSearchPaths(searchPaths);
        Files::setDirectories(directories);
    }
};

}  // namespace

TEST(Files, TriesEveryDirectoryOfASearchPathBeforeTheNextPath) {
    const KeptPlaces kept;
    const TempFolder root;
    Files::setSearchPaths({root.path() + "first", root.path() + "second/"});
    Files::setDirectories({"large", "small"});

    EXPECT_EQ(Files::read("a.txt"), std::nullopt);
    // Folders run from the lowest precedence to the highest, so each new file must win over those
    // already written. Within one path, large comes before small, and the path itself comes last.
    for (const std::string folder : {"second/", "second/large/", "first/", "first/small/", "first/large/"}) {
        root.write(folder + "a.txt", folder);
        EXPECT_EQ(Files::read("a.txt"), folder);
    }
    // A full path is taken as it is, although second/large/ also holds an a.txt.
    EXPECT_EQ(Files::read(root.path() + "second/a.txt"), "second/");
    EXPECT_FALSE(Files::exists("large"));
    // The file a.txt exists, so a name cut at its null byte would wrongly be found.
    EXPECT_FALSE(Files::exists(std::string("a.txt\0.png", 10)));
}

TEST(Files, AFailedWriteKeepsTheOldContentAndLeavesNothingBehind) {
    const TempFolder root;
    const std::string path = root.path() + "file";
    const std::string old("old\0bytes", 9);
    ASSERT_TRUE(Files::write(path, old));

    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit drops to 100 bytes; the hard one stays, so that the old limit can be set
    // again.
    const rlimit fullDisk{100, before.rlim_max};
    // Without this the signal for exceeding the limit would end the process, and write could not
    // return an error.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    const Files::WriteResult written = Files::write(path, std::string(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_FALSE(written);
    EXPECT_EQ(written.error, std::errc::file_too_large);
    EXPECT_EQ(Files::write(root.path() + "no/such/folder", "x").error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(Files::read(path), old);
    // The partly written temporary must be gone as well.
    EXPECT_THAT(Files::list(root.path()), testing::ElementsAre("file"));
}

TEST(Files, AProcessKilledDuringAWriteLeavesTheOldContentOrTheNew) {
    const TempFolder root;
    const std::string path = root.path() + "file";
    const std::string newer(100'000, 'n');
    // Until the rename the path still has the old content, so only a kill after step 3 shows the
    // new one.
    const struct {
        int step;
        const char* after;
        bool replaced;
    } kills[] = {{1, "half of it", false}, {2, "all of it", false}, {3, "the rename", true}};
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.after);
        ASSERT_TRUE(Files::write(path, "old"));
        ASSERT_TRUE(killedAfterWriteStep(kill.step, [&] { Files::write(path, newer); }));
        EXPECT_EQ(Files::read(path), kill.replaced ? newer : "old");
    }
    // A write has no fourth step to be killed after, so it runs to its end.
    EXPECT_FALSE(killedAfterWriteStep(4, [&] { Files::write(path, "last"); }));
    EXPECT_EQ(Files::read(path), "last");
    for (const std::string& name : Files::list(root.path())) {
        // Leftover temporaries have names that isSafeName refuses, so they cannot be mistaken for
        // a name it accepts.
        EXPECT_TRUE(name == "file" || !Files::isSafeName(name)) << name;
    }
}

TEST(Files, TheTemporariesOfKilledWritesGoWhenTheFolderIsTakenAgain) {
    const TempFolder root;
    ASSERT_TRUE(Files::setWritablePath(root.path()));
    root.write("folder/kept", "");
    for (const std::string name : {"large", "large", "folder/large"}) {
        ASSERT_TRUE(killedAfterWriteStep(1, [&] { Files::write(root.path() + name, std::string(100'000, 'x')); }));
    }
    // Two kills for the same name left two separate temporaries. The subfolder is not counted, and
    // large itself never came to be.
    ASSERT_EQ(Files::list(root.path()).size(), 2u);
    // The parent process is alive during the test, so its number stands for another running
    // writer.
    const std::string running = std::to_string(::getppid());
    // None of these may be removed: the first two belong to living processes, and the rest do not
    // have the full form of a temporary's name, or have a process number that is negative, not a
    // number or too large.
    const std::vector<std::string> others{".writing-" + std::to_string(::getpid()) + "-7",
                                          ".writing-" + running + "-0",
                                          ".writing-" + running,
                                          ".writing--1-0",
                                          ".writing-x-0",
                                          ".writing-99999999999999999999-0",
                                          ".writingx",
                                          "writing-1-0",
                                          ".hidden"};
    for (const std::string& name : others) {
        root.write(name, "not stale");
    }

    EXPECT_TRUE(Files::setWritablePath(root.path()));
    std::vector<std::string> sorted = others;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Files::list(root.path()), sorted);
    EXPECT_EQ(Files::removeStaleTemporaries(root.path() + "no-such-folder"), 0);
    // Taking the root left the subfolder alone, so its temporary is still beside kept until that
    // folder is cleaned by name.
    EXPECT_EQ(Files::list(root.path() + "folder").size(), 2u);
    EXPECT_EQ(Files::removeStaleTemporaries(root.path() + "folder"), 1);
    EXPECT_THAT(Files::list(root.path() + "folder"), testing::ElementsAre("kept"));
}

TEST(Files, NamesFromOutsideCannotLeaveTheirFolder) {
    for (const std::string& name : std::vector<std::string>{"",
                                                            ".",
                                                            "..",
                                                            "../static.bin",
                                                            "/etc/passwd",
                                                            "a\\b",
                                                            ".hidden",
                                                            "a\nb",
                                                            {"a\0b", 3},
                                                            std::string(300, 'x')}) {
        EXPECT_FALSE(Files::isSafeName(name)) << name;
        EXPECT_TRUE(Files::isSafeName(Files::toSafeName(name))) << name;
    }
    EXPECT_TRUE(Files::isSafeName("lang.en.bin"));
    // The last 8 characters, "/a b.png", are kept, so the extension survives; the slash and the
    // space become underscores.
    EXPECT_EQ(Files::toSafeName("long/a b.png", 8), "_a_b.png");
}
