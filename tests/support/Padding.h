/*
 * Grows serialised protobuf messages by an unknown length-delimited field and packs bytes with
 * zlib. One function builds the padding in memory, one streams it through a fixed buffer, and one
 * packs a whole string in a single call.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <zlib.h>

/// `message`, serialised, followed by a field that no schema knows, so that the whole has exactly `size` bytes.
inline std::string paddedTo(std::string message, size_t size) {
    using google::protobuf::io::CodedOutputStream;
    // Field number 4000 with wire type 2, length-delimited: the tag is 32002 and takes three bytes
    // as a varint.
    constexpr uint32_t kUnknownTag = (4000 << 3) | 2;
    // The size must exceed the message by at least 4 bytes, three for the tag and one for the
    // length, because the subtraction is unsigned.
    const size_t room = size - message.size() - CodedOutputStream::VarintSize32(kUnknownTag);
    size_t payload = room - 1;
    // The length's own varint takes room too. For 100 bytes padded to 1000, room is 897: a payload
    // of 896 needs 2 + 896 = 898, so it drops to 895, and 100 + 3 + 2 + 895 = 1000.
    while (CodedOutputStream::VarintSize32(static_cast<uint32_t>(payload)) + payload > room) {
        --payload;
    }
    {
        // The scope ends before the return because the streams' destructors trim the string of
        // buffer space they took and did not use.
        google::protobuf::io::StringOutputStream out(&message);
        CodedOutputStream coded(&out);
        coded.WriteTag(kUnknownTag);
        coded.WriteVarint32(static_cast<uint32_t>(payload));
        coded.WriteString(std::string(payload, 'x'));
    }
    return message;
}

/// `message`, serialised and followed by a field of `padding` bytes that no schema knows, deflated as zlib a piece at a
/// time, so that neither the whole nor the field is ever held.
inline std::string deflatedWithPadding(const std::string& message, size_t padding) {
    using google::protobuf::io::CodedOutputStream;
    constexpr uint32_t kUnknownTag = (4000 << 3) | 2;
    std::string head = message;
    {
        google::protobuf::io::StringOutputStream out(&head);
        CodedOutputStream coded(&out);
        coded.WriteTag(kUnknownTag);
        // The length promises bytes that are not in the head; the loop below feeds them to
        // deflate.
        coded.WriteVarint32(static_cast<uint32_t>(padding));
    }
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string out;
    char buffer[1 << 16];
    const std::string piece(1 << 20, 'x');
    const auto feed = [&](const char* bytes, size_t size, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        stream.avail_in = static_cast<uInt>(size);
        // A full buffer may mean that more output is waiting, so deflate runs again until it
        // leaves some room.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(head.data(), head.size(), Z_NO_FLUSH);
    for (size_t left = padding; left > 0;) {
        const size_t size = std::min(left, piece.size());
        left -= size;
        // Only the last piece finishes the stream: 2.5 MiB goes in as 1, 1 and 0.5 MiB, the last
        // with Z_FINISH.
        feed(piece.data(), size, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&stream);
    return out;
}

enum class Deflation { Gzip, Zlib };

inline std::string deflated(const std::string& bytes, Deflation format = Deflation::Gzip) {
    constexpr int kGzipHeader = 16;
    constexpr int kMemoryLevel = 8;
    z_stream stream{};
    // Window bits of 15 give a zlib wrapper, and 15 + 16 = 31 a gzip one.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + (format == Deflation::Gzip ? kGzipHeader : 0),
                 kMemoryLevel, Z_DEFAULT_STRATEGY);
    // Room for the worst case lets one Z_FINISH call complete the stream; total_out then cuts the
    // string to its true length.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
