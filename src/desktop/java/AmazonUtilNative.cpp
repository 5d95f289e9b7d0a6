/*
 * Answers the user id hash with a pure function of the login, so the same login gives the same
 * text in every run.
 */
#include "desktop/java/Classes.h"

namespace desktop::java {
namespace {

/// 64-bit FNV-1a, in decimal.
std::string hashUserId(const std::string& login) {
    uint64_t hash = 0xcbf29ce484222325;
    // Bytes are read unsigned, since a sign-extended char above 127 would also flip the upper bits
    // of the hash.
    for (const unsigned char byte : login) {
        hash = (hash ^ byte) * 0x100000001b3;
    }
    return std::to_string(hash);
}

}  // namespace

void defineAmazonUtilNative(engine::JavaTable& table, const JavaSideOptions&) {
    table.define(javaClass::kAmazonUtil, "hashUserId", hashUserId);
}

}  // namespace desktop::java
