/*
 * Keeps one store open for the current writable path and gathers a burst of changes into a single
 * posted flush.
 */
#include "engine/platform/UserDefaults.h"

#include <memory>
#include <utility>

#include "engine/base/MainThread.h"

namespace engine {
namespace {

constexpr const char* kFileName = "UserDefaults.json";

std::unique_ptr<UserDefaults>& openStore() {
    static std::unique_ptr<UserDefaults> store;
    return store;
}

}  // namespace

UserDefaults& UserDefaults::instance() {
    const std::string folder = Files::writablePath();
    const std::string path = folder.empty() ? "" : folder + kFileName;
    if (!openStore() || openStore()->path() != path) {
        // The old store is flushed to its own path as it is destroyed, and references to it end
        // here.
        openStore() = std::make_unique<UserDefaults>(path);
    }
    return *openStore();
}

void UserDefaults::close() {
    openStore().reset();
}

void UserDefaults::onChanged() {
    if (std::exchange(flushPosted_, true)) {
        return;
    }
    MainThread::post([] {
        // Looks the store up anew, since it may have been closed or replaced since the post.
        if (UserDefaults* store = openStore().get()) {
            store->flushPosted_ = false;
            store->flush();
        }
    });
}

}  // namespace engine
