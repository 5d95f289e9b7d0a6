/*
 * Turns bytes into a protobuf message, inflating them on the fly when they are compressed. The
 * parser pulls data through the stream adaptor, which calls Inflater::Read, so the inflated body
 * is never held in one piece. The zlib status kept in Inflater then decides, together with the
 * parse result, whether the message counts.
 */
#include "logic/content/ByteProtobufParser.h"

#include <climits>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message_lite.h>
#include <zlib.h>

#include "logic/core/Logger.h"

namespace {

/// Inflates while the message is parsed, up to a limit. Unlike protobuf's own stream, it can tell a cut input from a
/// whole one.
class Inflater : public google::protobuf::io::CopyingInputStream {
public:
    Inflater(const char* input, size_t size, size_t limit) : limit_(limit) {
        constexpr int kDetectHeader = 32;
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
        stream_.avail_in = static_cast<uInt>(size);
        // zlib counts input in a uInt, so a larger size would be cut silently. The error status
        // instead makes Read deliver nothing.
        status_ = size <= UINT_MAX ? inflateInit2(&stream_, MAX_WBITS + kDetectHeader) : Z_BUF_ERROR;
    }
    ~Inflater() override { inflateEnd(&stream_); }

    int Read(void* buffer, int size) override {
        stream_.next_out = static_cast<Bytef*>(buffer);
        stream_.avail_out = static_cast<uInt>(size);
        // On a cut input inflate runs out of progress and returns Z_BUF_ERROR, which ends the loop
        // short of Z_STREAM_END.
        while (status_ == Z_OK && stream_.avail_out > 0) {
            status_ = inflate(&stream_, Z_NO_FLUSH);
        }
        if (stream_.total_out > limit_) {
            status_ = Z_MEM_ERROR;
            return -1;
        }
        return size - static_cast<int>(stream_.avail_out);
    }

    bool gaveWholeFile() const { return status_ == Z_STREAM_END && stream_.total_out > 0; }
    bool overflowed() const { return stream_.total_out > limit_; }

private:
    z_stream stream_{};
    size_t limit_;
    int status_;
};

int bytesLimit(size_t limit) {
    return limit < INT_MAX ? static_cast<int>(limit) : INT_MAX;
}

bool parseCompressed(google::protobuf::MessageLite& message, const char* bytes, size_t size, size_t limit) {
    Inflater inflater(bytes, size, limit);
    google::protobuf::io::CopyingInputStreamAdaptor stream(&inflater);
    google::protobuf::io::CodedInputStream coded(&stream);
    coded.SetTotalBytesLimit(bytesLimit(limit));
    // A message cut between two fields can still parse, so the end of the compressed stream has to
    // be confirmed as well.
    const bool parsed = message.ParseFromCodedStream(&coded) && inflater.gaveWholeFile();
    if (inflater.overflowed()) {
        LOG_INFO("Inflated %s is larger than %zu bytes", message.GetTypeName().c_str(), limit);
    }
    return parsed;
}

}  // namespace

bool ByteProtobufParser::parseInto(google::protobuf::MessageLite& message, const char* bytes, size_t size,
                                   bool compressed, TransferKind kind) {
    const TransferLimits& limits = limitsOf(kind);
    const bool parsed = compressed ? parseCompressed(message, bytes, size, limits.inflated)
                                   : size <= limits.downloaded && message.ParseFromArray(bytes, bytesLimit(size));
    if (!parsed) {
        LOG_ERROR("Parse bytes to %s failed", message.GetTypeName().c_str());
        // A failed parse can leave some fields filled in; the caller gets an empty message
        // instead.
        message.Clear();
    }
    return parsed;
}
