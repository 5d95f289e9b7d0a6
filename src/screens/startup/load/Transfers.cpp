#include "screens/startup/load/Transfers.h"

#include <fstream>

#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <zlib.h>

#include "engine/platform/Files.h"
#include "logic/content/Network.h"
#include "logic/model/Client.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "screens/startup/load/GameLoadError.h"

namespace {

/// Inflates while the message is parsed. Unlike protobuf's own stream, it can tell a cut input from a whole one.
class Inflater : public google::protobuf::io::CopyingInputStream {
public:
    explicit Inflater(std::vector<char>& input) {
        constexpr int kDetectHeader = 32;
        stream_.next_in = reinterpret_cast<Bytef*>(input.data());
        stream_.avail_in = input.size();
        status_ = inflateInit2(&stream_, MAX_WBITS + kDetectHeader);
    }
    ~Inflater() override { inflateEnd(&stream_); }

    int Read(void* buffer, int size) override {
        stream_.next_out = static_cast<Bytef*>(buffer);
        stream_.avail_out = size;
        while (status_ == Z_OK && stream_.avail_out > 0) {
            status_ = inflate(&stream_, Z_NO_FLUSH);
        }
        return size - static_cast<int>(stream_.avail_out);
    }

    bool gaveWholeFile() const { return status_ == Z_STREAM_END && stream_.total_out > 0; }

private:
    z_stream stream_{};
    int status_;
};

bool parseCompressed(std::vector<char>& bytes, google::protobuf::Message& message) {
    Inflater inflater(bytes);
    google::protobuf::io::CopyingInputStreamAdaptor stream(&inflater);
    return message.ParseFromZeroCopyStream(&stream) && inflater.gaveWholeFile();
}

}  // namespace

std::string NetworkStep::downloadUrl(int token, const std::string& file) {
    const std::string& base = Client::sharedInstance()->getConfig().dlurl();
    return ApplicationMetrics::addVersionTokenToUrl(base, std::to_string(token)) + "/" + file;
}

std::vector<char> NetworkStep::loadBytes(const std::string& url) {
    std::vector<char> bytes = Network::getBytesCURL(url);
    if (bytes.empty()) {
        throw GameLoadError{.type = GameLoadError::DOWNLOADING, .details = url};
    }
    return bytes;
}

bool NetworkStep::parseMessage(std::vector<char>& bytes, Encoding encoding, google::protobuf::Message& message) {
    return encoding == Encoding::Compressed ? parseCompressed(bytes, message)
                                            : message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
}

void NetworkStep::loadMessage(const std::string& url, Encoding encoding, google::protobuf::Message& message) {
    std::vector<char> bytes = loadBytes(url);
    if (!parseMessage(bytes, encoding, message)) {
        throw GameLoadError{.type = GameLoadError::PARSING_PROTOBUF_MESSAGE, .details = url};
    }
}

std::shared_ptr<go::VersionData> NetworkStep::loadData(const std::string& url, Encoding encoding) {
    auto data = std::make_shared<go::VersionData>();
    loadMessage(url, encoding, *data);
    return data;
}

std::string CacheStep::pathOf(const std::string& file) {
    return Settings::sharedInstance()->getWritablePath() + file;
}

std::shared_ptr<go::VersionData> CacheStep::readDataFromCache(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    auto data = std::make_shared<go::VersionData>();
    return file.peek() != EOF && data->ParseFromIstream(&file) ? data : nullptr;
}

void CacheStep::writeDataToCache(const go::VersionData& data, const std::string& path) {
    std::string bytes;
    if (!data.IsInitialized() || !data.SerializeToString(&bytes)) {
        throw GameLoadError{.type = GameLoadError::SERIALIZE_PROTOBUF_MESSAGE, .details = path, .critical = false};
    }
    writeDataToCache(bytes, path);
}

void CacheStep::writeDataToCache(std::string_view bytes, const std::string& path) {
    if (const auto written = engine::Files::write(path, bytes); !written) {
        throw GameLoadError{.type = GameLoadError::WRITING_CACHE,
                            .code = written.error.value(),
                            .description = written.error.message(),
                            .details = path,
                            .critical = false};
    }
}
