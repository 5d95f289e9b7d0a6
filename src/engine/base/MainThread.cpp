/*
 * Tasks from any thread collect in one locked list, which the draining thread takes whole and runs
 * in order.
 */
#include "engine/base/MainThread.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};

// Never destroyed: other threads may still post while the process exits.
Queue& queue() {
    static auto* instance = new Queue;
    return *instance;
}

}  // namespace

void MainThread::post(std::function<void()> task) {
    const std::lock_guard lock(queue().mutex);
    queue().tasks.push_back(std::move(task));
}

void MainThread::drain() {
    std::unique_lock lock(queue().mutex);
    const auto tasks = std::exchange(queue().tasks, {});
    // Released before the tasks run, since a task that posts takes this same mutex; its post lands
    // in the emptied list.
    lock.unlock();
    for (const auto& task : tasks) {
        task();
    }
}

bool MainThread::hasPending() {
    const std::lock_guard lock(queue().mutex);
    return !queue().tasks.empty();
}

}  // namespace engine
