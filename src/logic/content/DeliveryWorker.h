#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

/// One thread that runs blocking jobs in order, and keeps what is left to do on the main thread.
/// Destroying it, or the end of the process, abandons its jobs and joins the thread. Main thread only.
class DeliveryWorker {
public:
    using Completion = std::function<void()>;
    /// A job that may block for long gives up when it is asked to stop.
    using Job = std::function<Completion(std::stop_token)>;

    /// Whether any worker has a job that is queued, running or not yet handed back.
    static bool hasRequestsInFlight();
    /// Blocks until no worker has a job queued or running; false when `timeout` passes first. For drivers that step
    /// time: the next tick of the TimeLoop hands the results back, and may start further jobs.
    static bool waitUntilAllIdle(std::chrono::milliseconds timeout);

    DeliveryWorker();
    ~DeliveryWorker();

    void post(Job job);
    /// Runs the completions of the finished jobs, which may post new ones.
    void runCompletions();

private:
    static void stopAll();

    void deliveryInfinitely(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Job> jobs_;  ///< The first one is running.
    std::vector<Completion> completions_;
    std::jthread thread_;
};
