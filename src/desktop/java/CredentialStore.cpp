/*
 * Keeps secrets in one private file. Both methods capture the same store, which lives as long as
 * either of them does.
 */
#include "desktop/java/Classes.h"
#include "engine/platform/KeyValueFile.h"

namespace desktop::java {

void defineCredentialStore(engine::JavaTable& table, const JavaSideOptions&) {
    const auto store =
        std::make_shared<engine::KeyValueFile>(privateFile("credentials.json"), engine::Files::Access::OwnerOnly);
    table.define(javaClass::kCredentialStore, "getSecret",
                 [store](const std::string& key) { return store->getString(key); });
    table.define(javaClass::kCredentialStore, "setSecret", [store](const std::string& key, const std::string& secret) {
        store->setString(key, secret);
        // Flushed at each set, and the result of the flush becomes the answer to the caller.
        return store->flush();
    });
}

}  // namespace desktop::java
