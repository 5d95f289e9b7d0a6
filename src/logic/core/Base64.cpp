/*
 * Both directions shift their input through a 32-bit accumulator, in which only the lowest
 * `pending` bits are still to be written; older bits fall off the top.
 */
#include "logic/core/Base64.h"

#include <span>
#include <string_view>

namespace base_64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string base64_encode(const void* bytes, uint32_t length) {
    std::string text;
    uint32_t bits = 0;
    int pending = 0;
    for (const uint8_t byte : std::span(static_cast<const uint8_t*>(bytes), length)) {
        bits = bits << 8 | byte;
        for (pending += 8; pending >= 6; pending -= 6) {
            text += kAlphabet[bits >> (pending - 6) & 0x3F];
        }
    }
    // Leftover bits are filled up with zeros on the right. The byte 0x41 gives "Q" for 010000,
    // then 01 becomes 010000 and gives another "Q", so the text is "QQ==".
    if (pending > 0) {
        text += kAlphabet[bits << (6 - pending) & 0x3F];
    }
    text.append((4 - text.size() % 4) % 4, '=');
    return text;
}

std::string base64_decode(const std::string& text) {
    std::string bytes;
    uint32_t bits = 0;
    int pending = 0;
    for (const char c : text) {
        const size_t digit = kAlphabet.find(c);
        if (digit == std::string_view::npos) {
            break;
        }
        bits = bits << 6 | static_cast<uint32_t>(digit);
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            bytes += static_cast<char>(bits >> pending & 0xFF);
        }
    }
    // Fewer than eight leftover bits are dropped: "QQ" holds 12 and yields one byte.
    return bytes;
}

}  // namespace base_64
