#pragma once

#include <functional>

namespace engine {

/// The way from worker threads and Java callbacks onto the main thread.
class MainThread {
public:
    /// Queues `task` from any thread. Tasks run in the order of their arrival.
    static void post(std::function<void()> task);
    /// Runs the tasks queued so far; those that they post wait for the next call. The director calls it once a frame.
    static void drain();
    static bool hasPending();
};

}  // namespace engine
