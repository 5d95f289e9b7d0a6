#pragma once

#include "engine/platform/KeyValueFile.h"

namespace engine {

/// The app's small persistent values. Changes reach the disk by themselves within a frame, or at once with `flush`.
/// Main thread only.
class UserDefaults final : public KeyValueFile {
public:
    /// The store in the current writable path.
    static UserDefaults& instance();
    /// Flushes and forgets the store; the next `instance` reads the file again.
    static void close();

    using KeyValueFile::KeyValueFile;

private:
    void onChanged() override;

    bool flushPosted_ = false;
};

}  // namespace engine
