#pragma once

#include <cstddef>
#include <string>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <zlib.h>

/// `message`, serialised, followed by a field that no schema knows, so that the whole has exactly `size` bytes.
inline std::string paddedTo(std::string message, size_t size) {
    using google::protobuf::io::CodedOutputStream;
    constexpr uint32_t kUnknownTag = (4000 << 3) | 2;
    const size_t room = size - message.size() - CodedOutputStream::VarintSize32(kUnknownTag);
    size_t payload = room - 1;
    while (CodedOutputStream::VarintSize32(static_cast<uint32_t>(payload)) + payload > room) {
        --payload;
    }
    {
        google::protobuf::io::StringOutputStream out(&message);
        CodedOutputStream coded(&out);
        coded.WriteTag(kUnknownTag);
        coded.WriteVarint32(static_cast<uint32_t>(payload));
        coded.WriteString(std::string(payload, 'x'));
    }
    return message;
}

enum class Deflation { Gzip, Zlib };

inline std::string deflated(const std::string& bytes, Deflation format = Deflation::Gzip) {
    constexpr int kGzipHeader = 16;
    constexpr int kMemoryLevel = 8;
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + (format == Deflation::Gzip ? kGzipHeader : 0),
                 kMemoryLevel, Z_DEFAULT_STRATEGY);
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
