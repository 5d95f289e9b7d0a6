#pragma once

#include <functional>

/// Runs `writes` in a child process, which is killed for real right after the `step`-th step of its file writes,
/// counted from 1 over all of them. True when it died there; false when its writes were over before that step.
/// A child is a copy of this process with no other thread: it may write files and use sockets, but it must not wait
/// for a thread of this process.
bool killedAfterWriteStep(int step, const std::function<void()>& writes);

/// Runs `writes` to the end in a child process, so that only the files keep what they did.
void writeInChild(const std::function<void()>& writes);
