#pragma once

#include <functional>

namespace drive {

/// The end of a frame of stepped time, for a driver with a sandbox of its own: it waits for what the other threads
/// carry, so that no wait of the driver outruns them however busy the machine is.
class Traffic {
public:
    /// Waits for the downloads under way (one that the sandbox stalls only once) and for the chat's requests, lets the
    /// server answer with `settle`, and waits for the chat's answers. Returns what `settle` returned: whether the
    /// server had traffic.
    bool await(const std::function<bool()>& settle);

    /// Whether the last wait for the downloads ran out, as it does when the sandbox stalls one.
    bool downloadStalled() const { return downloadStalled_; }
    void reset() { downloadStalled_ = false; }

private:
    bool downloadStalled_ = false;
};

}  // namespace drive
