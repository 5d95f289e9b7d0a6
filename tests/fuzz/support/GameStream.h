#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "fuzz/support/FrameStream.h"

/// The game server's frames, which carry the static-data version after their length.
namespace fuzz::gameStream {

using Stream = FrameStream<true>;

/// A frame of this version is taken whatever the client's static data.
constexpr uint32_t kAnyStaticVersion = 0xFFFFFFFF;

/// Whether the transceiver delivers every byte as part of a frame. It keeps a frame with an empty payload until a byte
/// follows it, and a frame of a newer static-data version than the client's makes it load that data.
inline bool endsCleanly(std::span<const uint8_t> bytes, uint32_t staticVersion) {
    std::span<const uint8_t> rest;
    const auto frames = Stream::split(bytes, &rest);
    const bool current = std::ranges::none_of(frames, [staticVersion](const Stream::Frame& frame) {
        return frame.version > staticVersion && frame.version != kAnyStaticVersion;
    });
    return current && rest.empty() && (frames.empty() || !frames.back().payload.empty());
}

}  // namespace fuzz::gameStream
