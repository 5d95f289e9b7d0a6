/*
 * Routes calls to whichever backend is installed, and builds the device language query from two
 * such calls: one fetches the default locale, the next asks it for its language.
 */
#include "engine/platform/Java.h"

#include <mutex>

namespace engine {
namespace {

constexpr std::string_view kLocale = "java/util/Locale";

struct Installed {
    std::mutex mutex;
    std::shared_ptr<JavaBackend> backend;
};

// Never destroyed: errors are still reported to the Java side while other statics go.
Installed& installed() {
    static auto* instance = new Installed;
    return *instance;
}

}  // namespace

std::string javaObjectSignature(std::string_view resultClass) {
    return "()L" + std::string(resultClass) + ";";
}

void Java::setBackend(std::shared_ptr<JavaBackend> backend) {
    std::lock_guard lock(installed().mutex);
    // The old backend moves into the parameter, which outlives the lock, so its destructor runs
    // without the mutex held.
    installed().backend.swap(backend);
}

JavaObject Java::getObject(std::string_view className, std::string_view method, std::string_view resultClass) {
    const auto value = invoke({std::string(className), std::string(method), javaObjectSignature(resultClass), {}, {}});
    return value ? std::get<JavaObject>(*value) : JavaObject{};
}

std::string Java::deviceLanguage() {
    return call<std::string>(getObject(kLocale, "getDefault", kLocale), kLocale, "getLanguage").value_or("");
}

std::optional<JavaValue> Java::invoke(const JavaCall& call) {
    std::unique_lock lock(installed().mutex);
    // The copy keeps the backend alive if another thread replaces it during the call. Calling
    // without the lock lets Java code call back into the bridge.
    const std::shared_ptr<JavaBackend> backend = installed().backend;
    lock.unlock();
    return backend ? backend->invoke(call) : std::nullopt;
}

}  // namespace engine
