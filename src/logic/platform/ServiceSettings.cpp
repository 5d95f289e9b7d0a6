/*
 * Builds the table of service addresses and keys, and holds it for the whole process in `current`.
 * get() fills it from the file when it is empty, useServer() replaces it with one derived from a
 * single address, and forget() empties it. In build() a stated value wins, and most of the rest is
 * derived from `configUrl`.
 */
#include "logic/platform/ServiceSettings.h"

#include <optional>

#include "engine/platform/KeyValueFile.h"

namespace {

constexpr const char* kFileName = "services.json";
constexpr const char* kLoopbackConfigUrl = "http://127.0.0.1/gdata/local.cfg";
constexpr std::size_t kApiKeyLength = 32;

/// "http://host:80/a/b" gives "http://host:80".
std::string originOf(const std::string& url) {
    const std::size_t slashes = url.find("//");
    return url.substr(0, url.find_first_of("/?#", slashes == std::string::npos ? 0 : slashes + 2));
}

ServiceSettings build(const engine::KeyValueFile& stated, const std::string& defaultConfigUrl) {
    const std::string configUrl = stated.getString("configUrl", defaultConfigUrl);
    const std::string host = originOf(configUrl);
    const std::string noKey(kApiKeyLength, '0');
    return {
        .configUrl = configUrl,
        .preProductionConfigUrl = stated.getString("preProductionConfigUrl", configUrl),
        .testConfigUrl = stated.getString("testConfigUrl", configUrl),
        .ratingsHost = stated.getString("ratingsHost", host),
        .supportHost = stated.getString("supportHost", host),
        .vkOAuthHost = stated.getString("vkOAuthHost", host),
        .okOAuthHost = stated.getString("okOAuthHost", host),
        .facebookGraphHost = stated.getString("facebookGraphHost", host),
        .analyticsUrl = stated.getString("analyticsUrl", host + "/api/v1"),
        .analyticsMirrorUrl = stated.getString("analyticsMirrorUrl", host + "/api/v1"),
        .analyticsKey = stated.getString("analyticsKey", noKey),
        .analyticsDebugKey = stated.getString("analyticsDebugKey", noKey),
        .okRedirectUrl = stated.getString("okRedirectUrl", host + "/oauth"),
        .okDebugRedirectUrl = stated.getString("okDebugRedirectUrl", host + "/oauth"),
        .okDebugClientId = stated.getString("okDebugClientId"),
        .placeholderPassword = stated.getString("placeholderPassword", "password"),
    };
}

std::optional<ServiceSettings> current;

}  // namespace

const ServiceSettings& ServiceSettings::get() {
    if (!current) {
        current = build(engine::KeyValueFile(engine::Files::find(kFileName)), kLoopbackConfigUrl);
    }
    // The reference points into `current`, so it must not be used after forget().
    return *current;
}

void ServiceSettings::useServer(const std::string& url) {
    // As `current` is now filled, get() does not read the file again until forget() is called.
    current = build(engine::KeyValueFile(""), url);
}

void ServiceSettings::forget() {
    current.reset();
}
