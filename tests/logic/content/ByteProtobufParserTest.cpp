/*
 * Checks how the parser turns plain, gzip and zlib bytes into a message, and that it gives null
 * for damaged or oversized input. Each test runs once per Format: it builds a message, passes it
 * through deflated and hands the result to parse. The size limits are probed with messages from
 * messageOfSize, whose bulk sits in an unknown field.
 */
#include <gmock/gmock.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <zlib.h>

#include "static.pb.h"

#include "logic/content/ByteProtobufParser.h"
#include "support/LogicTest.h"

using testing::HasSubstr;

namespace {

constexpr int kUnknownField = 4000;

enum class Format { Plain, Gzip, Zlib };

// Returns the bytes untouched for Plain, otherwise packs them in one go.
std::string deflated(const std::string& bytes, Format format) {
    if (format == Format::Plain) {
        return bytes;
    }
    constexpr int kGzipHeader = 16;
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + (format == Format::Gzip ? kGzipHeader : 0), 8,
                 Z_DEFAULT_STRATEGY);
    // With room for the worst case, a single deflate call with Z_FINISH completes the stream. The
    // string is then cut to the bytes really written.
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

/// A message of exactly `size` bytes, nearly all of them in one field that the schema does not know.
std::string messageOfSize(size_t size) {
    using google::protobuf::io::CodedOutputStream;
    const size_t tag = CodedOutputStream::VarintSize32(kUnknownField << 3);
    // Starts from a one-byte length prefix and shrinks while the real prefix makes the total too
    // long. For 1000 the tag takes 3 bytes, so 996 is tried first; its 2-byte prefix would give
    // 1001, and 995 fits. The size must exceed the tag, or the subtraction wraps.
    size_t payload = size - tag - 1;
    while (tag + CodedOutputStream::VarintSize32(static_cast<uint32_t>(payload)) + payload > size) {
        --payload;
    }
    std::string bytes;
    {
        // The coded stream hands over its last bytes when it is destroyed, so the string is
        // complete only after this block.
        google::protobuf::io::StringOutputStream out(&bytes);
        CodedOutputStream coded(&out);
        // Wire type 2 marks a length-delimited field.
        coded.WriteTag((kUnknownField << 3) | 2);
        coded.WriteVarint32(static_cast<uint32_t>(payload));
        coded.WriteString(std::string(payload, 'x'));
    }
    return bytes;
}

std::shared_ptr<go::VersionData> parse(const std::string& bytes, Format format, TransferKind kind) {
    // The parser learns only whether the bytes are compressed, so it has to tell gzip from zlib
    // itself.
    return ByteProtobufParser::parseFromCharBuffer<go::VersionData>(bytes.data(), bytes.size(), format != Format::Plain,
                                                                    kind);
}

std::string nameOf(const testing::TestParamInfo<Format>& info) {
    // Indexed by the enum's value, so the order must match Format.
    constexpr const char* kNames[] = {"Plain", "Gzip", "Zlib"};
    return kNames[static_cast<int>(info.param)];
}

class ByteProtobufParserTest : public LogicTest, public testing::WithParamInterface<Format> {};

}  // namespace

TEST_P(ByteProtobufParserTest, ReadsAWholeMessage) {
    go::VersionData data;
    go::LocString& text = *data.add_locstrings();
    text.set_id(7);
    text.set_langid(1);
    text.set_locid(2);
    const auto parsed = parse(deflated(data.SerializeAsString(), GetParam()), GetParam(), TransferKind::StaticData);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->locstrings(0).id(), 7);
}

TEST_P(ByteProtobufParserTest, RefusesCutAndBrokenInput) {
    const std::string whole = deflated(messageOfSize(1000), GetParam());
    // The second input starts like gzip and goes on with junk. Read as a plain message, 0x1f is a
    // tag with the invalid wire type 7.
    std::vector<std::string> broken{whole.substr(0, whole.size() / 2), "\x1f\x8b garbage"};
    if (GetParam() != Format::Plain) {
        broken.emplace_back();  // An empty plain message is a whole one.
    }
    for (const std::string& bytes : broken) {
        EXPECT_EQ(parse(bytes, GetParam(), TransferKind::StaticData), nullptr) << bytes.size();
    }
    EXPECT_THAT(console(), HasSubstr("ERROR | Parse bytes to go.VersionData failed"));
}

TEST_P(ByteProtobufParserTest, StopsAtTheLimitOfItsKind) {
    // Plain bytes are measured as downloaded, compressed ones after inflating. The repeated filler
    // packs so well that the inflated size is what counts here.
    const size_t limit = GetParam() == Format::Plain ? limitsOf(TransferKind::Avatar).downloaded
                                                     : limitsOf(TransferKind::Avatar).inflated;
    const auto atLimit = parse(deflated(messageOfSize(limit), GetParam()), GetParam(), TransferKind::Avatar);
    ASSERT_NE(atLimit, nullptr);
    EXPECT_EQ(atLimit->ByteSizeLong(), limit);
    // The limit itself is still allowed; one byte more is not.
    EXPECT_EQ(parse(deflated(messageOfSize(limit + 1), GetParam()), GetParam(), TransferKind::Avatar), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, ByteProtobufParserTest, testing::Values(Format::Plain, Format::Gzip, Format::Zlib),
                         nameOf);
