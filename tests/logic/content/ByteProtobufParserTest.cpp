#include <gmock/gmock.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <zlib.h>

#include "static.pb.h"

#include "logic/content/ByteProtobufParser.h"
#include "support/LogicTest.h"
#include "support/Padding.h"

using testing::HasSubstr;

namespace {

enum class Format { Plain, Gzip, Zlib };

std::string encoded(const std::string& bytes, Format format) {
    return format == Format::Plain ? bytes
                                   : deflated(bytes, format == Format::Gzip ? Deflation::Gzip : Deflation::Zlib);
}

std::string messageOfSize(size_t size) {
    return paddedTo({}, size);
}

std::shared_ptr<go::VersionData> parse(const std::string& bytes, Format format, TransferKind kind) {
    return ByteProtobufParser::parseFromCharBuffer<go::VersionData>(bytes.data(), bytes.size(), format != Format::Plain,
                                                                    kind);
}

std::string nameOf(const testing::TestParamInfo<Format>& info) {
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
    const auto parsed = parse(encoded(data.SerializeAsString(), GetParam()), GetParam(), TransferKind::StaticData);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->locstrings(0).id(), 7);
}

TEST_P(ByteProtobufParserTest, RefusesCutAndBrokenInput) {
    const std::string whole = encoded(messageOfSize(1000), GetParam());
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
    const size_t limit = GetParam() == Format::Plain ? limitsOf(TransferKind::Avatar).downloaded
                                                     : limitsOf(TransferKind::Avatar).inflated;
    const auto atLimit = parse(encoded(messageOfSize(limit), GetParam()), GetParam(), TransferKind::Avatar);
    ASSERT_NE(atLimit, nullptr);
    EXPECT_EQ(atLimit->ByteSizeLong(), limit);
    EXPECT_EQ(parse(encoded(messageOfSize(limit + 1), GetParam()), GetParam(), TransferKind::Avatar), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, ByteProtobufParserTest, testing::Values(Format::Plain, Format::Gzip, Format::Zlib),
                         nameOf);
