/*
 * Answers questions about the machine: the debug flag is fixed when the methods are defined, while
 * the certificate path and the device name are looked up on each call.
 */
#include <sys/utsname.h>

#include "desktop/java/Classes.h"
#include "engine/platform/Files.h"

namespace desktop::java {
namespace {

constexpr const char* kCertificateBundles[] = {
    "/etc/ssl/certs/ca-certificates.crt",
    "/etc/pki/tls/certs/ca-bundle.crt",
    "/etc/ssl/cert.pem",
};

std::string certificateBundle() {
    // The first path that exists wins; with none of them the answer is an empty string, not an
    // error.
    for (const char* path : kCertificateBundles) {
        if (engine::Files::exists(path)) {
            return path;
        }
    }
    return {};
}

std::string deviceName() {
    // Zeroed first, so that a failed uname leaves empty fields, and the name is then a single
    // space.
    utsname system{};
    ::uname(&system);
    return std::string(system.sysname) + " " + system.machine;
}

}  // namespace

void defineAppUtil(engine::JavaTable& table, const JavaSideOptions& options) {
    table.define(javaClass::kAppUtil, "isDebugMode", [debug = options.debug] { return debug; });
    table.define(javaClass::kAppUtil, "getCaCertPath", certificateBundle);
    table.define(javaClass::kAppUtil, "getDeviceName", deviceName);
}

}  // namespace desktop::java
