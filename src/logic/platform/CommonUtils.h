#pragma once

#include <cstdint>
#include <string>

/// Facts that only the Java side knows; each is "" when it cannot tell.
class CommonUtils {
public:
    /// Keeps each value twice, in the user defaults and in a store of the Java side, which wins when it has a value.
    /// Not for secrets: those go to `CredentialStore`.
    class OwnUserDefualt {
    public:
        /// An empty stored text counts as missing.
        static std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
        static void setStringForKey(const std::string& key, const std::string& value);
        /// A 0 in the user defaults counts as missing, and so does `defaultValue` on the Java side.
        static int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0);
        static void setIntegerForKey(const std::string& key, int32_t value);
        static void flush();
    };

    static std::string getOS() { return "android"; }
    /// Always empty; the version is `ApplicationMetrics::getVersion`.
    static std::string getAppVersion() { return {}; }
    static std::string getDeviceModel();
    static std::string getDeviceId();
    static std::string getWritablePath();
    /// The certificate bundle against which TLS peers are checked.
    static std::string getCaCertPath();
};
