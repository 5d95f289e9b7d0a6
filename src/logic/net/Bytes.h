#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace net {

using Bytes = std::vector<char>;

/// Frames are made of unsigned big-endian words.
constexpr size_t kWordSize = 4;

uint32_t readWord(const char* bytes);

/// A client's frame, to either server: the length of the rest, the message id and the payload.
Bytes makeFrame(uint32_t id, std::span<const char> payload);

}  // namespace net
