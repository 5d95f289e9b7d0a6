/*
 * Passes secrets to and from the Java credential store, keeping no copy here.
 */
#include "logic/platform/CredentialStore.h"

#include "logic/platform/JavaClasses.h"
#include "logic/platform/LoggedJavaCall.h"

std::string CredentialStore::getSecret(const std::string& key) {
    return callJavaLogged<std::string>(javaClass::kCredentialStore, "getSecret", key).value_or("");
}

bool CredentialStore::setSecret(const std::string& key, const std::string& secret) {
    // A failed call and a refusal by Java both give false. The log names the key, not the secret.
    const bool stored = callJavaLogged<bool>(javaClass::kCredentialStore, "setSecret", key, secret).value_or(false);
    if (!stored) {
        LOG_ERROR("Can't store the credential \"%s\"", key.c_str());
    }
    return stored;
}
