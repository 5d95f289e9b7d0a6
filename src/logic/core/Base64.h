#pragma once

#include <cstdint>
#include <string>

/// Base64 in the URL-safe alphabet of RFC 4648.
namespace base_64 {

std::string base64_encode(const void* bytes, uint32_t length);
/// Stops at the padding or at the first character outside the alphabet.
std::string base64_decode(const std::string& text);

}  // namespace base_64
