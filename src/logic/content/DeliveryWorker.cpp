/*
 * Jobs posted to a worker wait in its queue and run one by one on its own thread. Each returns a
 * completion, which is kept until runCompletions calls it on the caller's thread. One mutex guards
 * both lists, and one condition variable wakes the thread for new jobs and waitUntilAllIdle for
 * finished ones. The list of workers has no lock of its own, so it belongs to a single thread.
 */
#include "logic/content/DeliveryWorker.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "logic/content/CurlRequest.h"

namespace {

[[clang::no_destroy]] std::vector<DeliveryWorker*> workers;

}  // namespace

bool DeliveryWorker::hasRequestsInFlight() {
    return std::any_of(workers.begin(), workers.end(), [](DeliveryWorker* worker) {
        const std::lock_guard lock(worker->mutex_);
        return !worker->jobs_.empty() || !worker->completions_.empty();
    });
}

bool DeliveryWorker::waitUntilAllIdle(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    return std::all_of(workers.begin(), workers.end(), [deadline](DeliveryWorker* worker) {
        std::unique_lock lock(worker->mutex_);
        return worker->changed_.wait_until(lock, deadline, [worker] { return worker->jobs_.empty(); });
    });
}

void DeliveryWorker::stopAll() {
    for (DeliveryWorker* worker : workers) {
        worker->thread_.request_stop();
    }
    // Assigning an empty thread joins the old one. All were asked to stop beforehand, so they wind
    // down side by side.
    for (DeliveryWorker* worker : workers) {
        worker->thread_ = {};
    }
}

DeliveryWorker::DeliveryWorker() : thread_([this](std::stop_token stop) { deliveryInfinitely(stop); }) {
    // Services may belong to singletons that are never destroyed. Exit handlers run newest first, so in this order the
    // threads are gone before the TLS library cleans up.
    CurlRequest::initializeLibrary();
    [[maybe_unused]] static const int registered = std::atexit(stopAll);
    workers.push_back(this);
}

DeliveryWorker::~DeliveryWorker() {
    std::erase(workers, this);
}

void DeliveryWorker::post(Job job) {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    changed_.notify_all();
}

void DeliveryWorker::runCompletions() {
    std::unique_lock lock(mutex_);
    // Taken out under the lock but run without it: a completion may post a job, which locks the
    // same mutex.
    const auto completions = std::exchange(completions_, {});
    lock.unlock();
    for (const Completion& completion : completions) {
        completion();
    }
}

void DeliveryWorker::deliveryInfinitely(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return !jobs_.empty(); }) && !stop.stop_requested()) {
        // The moved-out job keeps its place at the front while it runs, so the queue is not empty
        // and the worker counts as busy until the completion is stored.
        const Job job = std::move(jobs_.front());
        lock.unlock();
        Completion completion = job(stop);
        lock.lock();
        completions_.push_back(std::move(completion));
        jobs_.pop_front();
        changed_.notify_all();
    }
}
