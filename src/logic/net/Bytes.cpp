/*
 * Reads and writes the big-endian words and frames of the wire format.
 */
#include "logic/net/Bytes.h"

#include <algorithm>
#include <cstring>

#include <arpa/inet.h>

namespace net {

uint32_t readWord(const char* bytes) {
    uint32_t word = 0;
    // Copying the bytes allows a word at any address, aligned or not.
    std::memcpy(&word, bytes, sizeof word);
    return ntohl(word);
}

Bytes makeFrame(uint32_t id, std::span<const char> payload) {
    // A 5-byte payload gives the length 9 in a frame of 13 bytes.
    const uint32_t header[] = {htonl(static_cast<uint32_t>(payload.size() + kWordSize)), htonl(id)};
    Bytes frame(sizeof header + payload.size());
    std::memcpy(frame.data(), header, sizeof header);
    std::copy(payload.begin(), payload.end(), frame.begin() + sizeof header);
    return frame;
}

}  // namespace net
