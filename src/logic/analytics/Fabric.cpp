#include "logic/analytics/Fabric.h"

#include <dlfcn.h>

namespace fabric {
namespace {

constexpr const char* kLibrary = "libcrashlytics.so";
constexpr const char* kInitialize = "external_api_initialize";
constexpr const char* kOtherEntryPoints[] = {
    "external_api_set",           "external_api_log",
    "external_api_dispose",       "external_api_set_user_identifier",
    "external_api_set_user_name", "external_api_set_user_email",
};

/// The reporter's handle, or null when the library is missing or incomplete. The library stays open for good.
void* loadCrashReporter() {
    void* library = dlopen(kLibrary, RTLD_LAZY);
    void* initialize = library ? dlsym(library, kInitialize) : nullptr;
    if (!initialize) {
        return nullptr;
    }
    for (const char* name : kOtherEntryPoints) {
        if (!dlsym(library, name)) {
            return nullptr;
        }
    }
    return reinterpret_cast<void* (*)()>(initialize)();
}

}  // namespace

void log(const std::string&) {
    [[maybe_unused]] static void* const context = loadCrashReporter();
}

void nonFatals(const std::string&, const std::vector<std::pair<std::string, std::string>>&) {}

}  // namespace fabric
