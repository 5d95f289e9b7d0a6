#pragma once

#include <string>

/// The platform's protected storage, and the only place where a secret is kept.
class CredentialStore {
public:
    static constexpr const char* kPassword = "password";

    /// "" when there is none.
    static std::string getSecret(const std::string& key);
    /// Stores the secret at once. A failure is logged, and nothing falls back on a less protected store.
    static bool setSecret(const std::string& key, const std::string& secret);
};
