/*
 * Moves messages between the network, the cache files and memory for the load steps. A download
 * runs from `loadBytes` through `parseMessage` into the caller's message, and a cache write from
 * `serialize` to `Files::write`. Failed downloads and writes throw, while an unusable cache file
 * just gives null, so that the caller can download instead. `downloadUrl` reads its base from the
 * `Client`, so the configuration must be set before it is called.
 */
#include "screens/startup/load/Transfers.h"

#include <fstream>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl.h>

#include "engine/platform/Files.h"
#include "logic/content/ByteProtobufParser.h"
#include "logic/content/Network.h"
#include "logic/model/Client.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "screens/startup/load/GameLoadError.h"

std::string NetworkStep::downloadUrl(int token, const std::string& file) {
    const std::string& base = Client::sharedInstance()->getConfig().dlurl();
    // The token is added to the base, before the file name is appended.
    return ApplicationMetrics::addVersionTokenToUrl(base, std::to_string(token)) + "/" + file;
}

std::vector<char> NetworkStep::loadBytes(const std::string& url, TransferKind kind) {
    std::vector<char> bytes = Network::getBytesCURL(url, kind);
    // An empty result counts as a failed download, so callers never get an empty vector.
    if (bytes.empty()) {
        throw GameLoadError{.type = GameLoadError::DOWNLOADING, .details = url};
    }
    return bytes;
}

bool NetworkStep::parseMessage(const std::vector<char>& bytes, TransferKind kind, Encoding encoding,
                               google::protobuf::Message& message) {
    return ByteProtobufParser::parseInto(message, bytes.data(), bytes.size(), encoding == Encoding::Compressed, kind);
}

void NetworkStep::loadMessage(const std::string& url, TransferKind kind, Encoding encoding,
                              google::protobuf::Message& message) {
    const std::vector<char> bytes = loadBytes(url, kind);
    if (!parseMessage(bytes, kind, encoding, message)) {
        throw GameLoadError{.type = GameLoadError::PARSING_PROTOBUF_MESSAGE, .details = url};
    }
}

std::shared_ptr<go::VersionData> NetworkStep::loadData(const std::string& url, TransferKind kind, Encoding encoding) {
    auto data = std::make_shared<go::VersionData>();
    loadMessage(url, kind, encoding, *data);
    return data;
}

std::string CacheStep::pathOf(const std::string& file) {
    return Settings::sharedInstance()->getWritablePath() + file;
}

std::shared_ptr<go::VersionData> CacheStep::readDataFromCache(const std::string& path, TransferKind kind) {
    std::ifstream file(path, std::ios::binary);
    // Peeking meets the end at once for a file that did not open as well as for an empty one.
    // Without this, an empty file could parse as a message with nothing in it.
    if (file.peek() == EOF) {
        return nullptr;
    }
    google::protobuf::io::IstreamInputStream stream(&file);
    google::protobuf::io::CodedInputStream coded(&stream);
    // The limit must be set before parsing; a file that exceeds it fails to parse and is treated
    // like no cache.
    coded.SetTotalBytesLimit(static_cast<int>(limitsOf(kind).inflated));
    auto data = std::make_shared<go::VersionData>();
    // The parser can take a read error for the end of the data, so the stream is asked as well.
    return data->ParseFromCodedStream(&coded) && !file.bad() ? data : nullptr;
}

void CacheStep::writeDataToCache(const go::VersionData& data, const std::string& path) {
    writeSerializedToCache(serialize(data), path);
}

std::optional<std::string> CacheStep::serialize(const go::VersionData& data) {
    std::string bytes;
    // Protobuf expects all required fields to be set when it serialises, so that is checked first.
    if (!data.IsInitialized() || !data.SerializeToString(&bytes)) {
        return std::nullopt;
    }
    return bytes;
}

void CacheStep::writeSerializedToCache(const std::optional<std::string>& bytes, const std::string& path) {
    // The failure of `serialize` is thrown only here, which lets `CachedDataStep::run` install the
    // bundle in between.
    if (!bytes) {
        throw GameLoadError{.type = GameLoadError::SERIALIZE_PROTOBUF_MESSAGE, .details = path, .critical = false};
    }
    writeDataToCache(*bytes, path);
}

void CacheStep::writeDataToCache(std::string_view bytes, const std::string& path) {
    // The system's error code and message travel with the error, and it is not critical because
    // the data is already in memory.
    if (const auto written = engine::Files::write(path, bytes); !written) {
        throw GameLoadError{.type = GameLoadError::WRITING_CACHE,
                            .code = written.error.value(),
                            .description = written.error.message(),
                            .details = path,
                            .critical = false};
    }
}
