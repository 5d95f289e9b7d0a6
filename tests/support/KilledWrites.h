#pragma once

#include <functional>

/// Runs `writes` in a child process, which is killed for real right after the `step`-th step of its file writes,
/// counted from 1 over all of them. True when it died there; false when its writes were over before that step.
/// This process must have no other thread yet, or the child could inherit a lock that one of them holds.
bool killedAfterWriteStep(int step, const std::function<void()>& writes);

/// Runs `writes` to the end in a child process, so that only the files keep what they did.
void writeInChild(const std::function<void()>& writes);
