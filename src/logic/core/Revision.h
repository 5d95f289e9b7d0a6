#pragma once

#include <atomic>
#include <cstdint>

/// A stamp for a state that changes: the state takes a new one whenever it changes, and no two stamps of the process
/// are alike, so one read earlier tells whether the state, or the object that holds it, is still the same.
inline uint64_t nextRevision() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}
