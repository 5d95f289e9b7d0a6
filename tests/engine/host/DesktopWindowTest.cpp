#include <cstdlib>
#include <set>
#include <vector>

#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>

#include "engine/host/Window.h"

namespace {

std::set<pid_t> threadsOfThisProcess() {
    std::set<pid_t> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) {
        return threads;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.') {
            threads.insert(static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10)));
        }
    }
    closedir(tasks);
    return threads;
}

cpu_set_t coresAllowed(pid_t thread) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(thread, sizeof(allowed), &allowed);
    return allowed;
}

int lastCore(const cpu_set_t& cores) {
    for (int core = CPU_SETSIZE - 1; core >= 0; --core) {
        if (CPU_ISSET(core, &cores)) {
            return core;
        }
    }
    return -1;
}

}  // namespace

// A software driver's threads, started with the window's context, would otherwise evict the game thread's caches from
// its core at every frame. A driver may give a thread of its own, such as one that writes its caches to disk, all
// cores again.
TEST(DesktopWindowTest, TheThreadsThatOpeningItStartsKeepOffTheLastCoreAndTheGameThreadStaysAsFreeAsItWas) {
    const cpu_set_t before = coresAllowed(0);
    if (CPU_COUNT(&before) < 3) {
        GTEST_SKIP() << "too few cores to keep one for the game's thread";
    }
    const std::set<pid_t> earlier = threadsOfThisProcess();
    const engine::Window window{{.width = 64, .height = 64, .headless = true}};
    std::vector<pid_t> started;
    for (const pid_t thread : threadsOfThisProcess()) {
        if (!earlier.contains(thread)) {
            started.push_back(thread);
        }
    }
    if (started.size() < 2) {
        GTEST_SKIP() << "the driver draws without threads of its own";
    }
    const cpu_set_t after = coresAllowed(0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
    size_t keptOff = 0;
    for (const pid_t thread : started) {
        const cpu_set_t allowed = coresAllowed(thread);
        keptOff += !CPU_ISSET(lastCore(before), &allowed);
    }
    EXPECT_GE(keptOff, started.size() - 1);
}
