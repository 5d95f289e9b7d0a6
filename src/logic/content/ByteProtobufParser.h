#pragma once

#include <cstddef>
#include <memory>

#include "logic/content/TransferLimits.h"

namespace google::protobuf {
class MessageLite;
}

/// Reads messages from downloaded bytes, plain or compressed with gzip or zlib (the header tells which). A compressed
/// body stops inflating at its kind's limit, and one that is cut short is refused.
class ByteProtobufParser {
public:
    /// A new message, or null after logging "Parse bytes to <type> failed".
    template <class T>
    static std::shared_ptr<T> parseFromCharBuffer(const char* bytes, size_t size, bool compressed, TransferKind kind) {
        auto message = std::make_shared<T>();
        return parseInto(*message, bytes, size, compressed, kind) ? message : nullptr;
    }

    /// False, after logging the same, when the bytes do not make a whole message within the kind's limits.
    static bool parseInto(google::protobuf::MessageLite& message, const char* bytes, size_t size, bool compressed,
                          TransferKind kind);
};
