/*
 * Forks the test process and runs the writes in the child, so that a kill between writes leaves
 * the parent alive to read the outcome from the wait status. A step of 0 installs no observer, and
 * the child then runs to its end.
 */
#include "support/KilledWrites.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Files.h"

namespace {

std::atomic<int> stepsLeft;

// Counts down on each observed step: from 3 the counter goes 2, 1, 0, and the third step kills.
// SIGKILL cannot be caught, so no destructor or handler tidies up first.
void killAtLastStep(const std::string&, engine::Files::WriteStep) {
    if (--stepsLeft == 0) {
        std::raise(SIGKILL);
    }
}

bool hasOtherThreads() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(begin(tasks), end(tasks)) > 1;
}

/// The child's wait status.
int runInChild(int step, const std::function<void()>& writes) {
    if (hasOtherThreads()) {
        ADD_FAILURE() << "a process with threads cannot be forked safely";
        return 0;
    }
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        stepsLeft = step;
        if (step > 0) {
            engine::Files::setWriteObserver(killAtLastStep);
        }
        try {
            writes();
        } catch (...) {
            std::_Exit(EXIT_FAILURE);
        }
        // Skips the exit handlers and static destructors, which belong to the parent's test run.
        std::_Exit(EXIT_SUCCESS);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
    }
    return status;
}

}  // namespace

bool killedAfterWriteStep(int step, const std::function<void()>& writes) {
    const int status = runInChild(step, writes);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << "the writes failed";
    return false;
}

void writeInChild(const std::function<void()>& writes) {
    const int status = runInChild(0, writes);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << "the writes failed";
}
