#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/JavaTable.h"

namespace desktop {

struct JavaSideOptions {
    /// Becomes the writable path.
    std::string dataDir;
    /// Empty for the language of the environment.
    std::string language;
    bool debug = false;

    // What only a host with a window can do. An empty hook does nothing.
    std::function<void(const std::string&)> openUrl;
    std::function<void(const std::string&)> copyToClipboard;
    std::function<void()> sendToBackground;
};

/// The desktop's stand-in for the app's Java side. While it lives, it answers every call of the Java bridge.
/// Each Java class is a file of this folder, listed in Classes.h.
class JavaSide {
public:
    /// Throws `std::runtime_error` when the data folder cannot be made.
    explicit JavaSide(JavaSideOptions options);
    JavaSide(const JavaSide&) = delete;
    JavaSide& operator=(const JavaSide&) = delete;
    ~JavaSide();

    /// Tests replace, remove and watch methods here.
    engine::JavaTable& table() { return *table_; }

private:
    std::shared_ptr<engine::JavaTable> table_ = std::make_shared<engine::JavaTable>();
};

}  // namespace desktop
