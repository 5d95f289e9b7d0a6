#pragma once

#include <atomic>
#include <string>

/// Facts about the build and the device, and four small requests to the Java side.
/// When the Java side cannot answer, a text is "", a number 0, and a request does nothing.
class ApplicationMetrics {
public:
    enum ServerType { ServerNotDefined = 0, ServerTest = 1, ServerPreProduction = 2, ServerProduction = 3 };

    static constexpr int kPlatformGoogle = 4;
    static constexpr int kStoreGooglePlay = 1;

    static int getServerTypeEnum() { return ServerProduction; }
    static std::string getServerType();
    static std::string getConfigUrl();
    /// Puts "/" and the token in front of the first "/gdata". The test server has no versioned addresses.
    static std::string addVersionTokenToUrl(const std::string& url, std::string token);

    /// Asks the Java side, once at launch.
    static void determineDebugMode();
    static bool isDebugMode() { return _isDebugMode; }

    /// A `pb::user::PLATFORM` value.
    static int getPlatform() { return kPlatformGoogle; }
    static int getStoreType() { return kStoreGooglePlay; }
    static std::string getVersion();
    static std::string getBuild();
    static std::string getSystemLanguageCode();
    static int getTimeZoneInMin();

    static void gotoStore();
    static void openUrl(const std::string& url);
    static void copyToClipboard(const std::string& text);
    static void sendToBackground();

    /// Whether this run found no stored login.
    static inline bool _firstRun = true;

private:
    // The logger reads it on any thread.
    static inline std::atomic<bool> _isDebugMode = false;
};
