#pragma once

#include <string>

/// Every outside address, API key and client id of the game.
///
/// A build states them in "services.json" among its assets (see docs/platform.md). An address that is not stated is on
/// the host of `configUrl`, which itself defaults to the loopback address.
struct ServiceSettings {
    /// Read from the file at first use.
    static const ServiceSettings& get();
    /// Sends the game to another server: the file is set aside, and every service is on the host of `url`.
    static void useServer(const std::string& url);
    /// Forgets what was read or set, so that the next use reads the file again, as a new launch does.
    static void forget();

    // Whole addresses, ending in "/gdata/local.cfg".
    std::string configUrl;
    std::string preProductionConfigUrl;
    std::string testConfigUrl;

    // A scheme and a host, without a trailing "/".
    std::string ratingsHost;
    std::string supportHost;
    std::string vkOAuthHost;
    std::string okOAuthHost;
    std::string facebookGraphHost;

    // Whole addresses, ending in "/api/v1".
    std::string analyticsUrl;
    std::string analyticsMirrorUrl;
    // 32 hexadecimal digits.
    std::string analyticsKey;
    std::string analyticsDebugKey;

    std::string okRedirectUrl;
    std::string okDebugRedirectUrl;
    std::string okDebugClientId;

    /// The password of an account that the player has not given one.
    std::string placeholderPassword;
};
