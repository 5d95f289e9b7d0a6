#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "static.pb.h"

#include "logic/content/TransferLimits.h"

/// The blocking downloads of the load steps. A failure throws a critical `GameLoadError`.
namespace NetworkStep {

enum class Encoding { Plain, Compressed };

/// A file of the configuration's download base, under a version token.
std::string downloadUrl(int token, const std::string& file);
std::vector<char> loadBytes(const std::string& url, TransferKind kind);
/// Reads downloaded bytes into `message`. False when they do not parse, are cut short or inflate past the kind's
/// limit.
bool parseMessage(const std::vector<char>& bytes, TransferKind kind, Encoding encoding,
                  google::protobuf::Message& message);
/// `Compressed` stands for gzip or zlib.
void loadMessage(const std::string& url, TransferKind kind, Encoding encoding, google::protobuf::Message& message);
std::shared_ptr<go::VersionData> loadData(const std::string& url, TransferKind kind, Encoding encoding);

}  // namespace NetworkStep

/// The files that the load steps keep. A failed write leaves the old file and throws a `GameLoadError` that is not
/// critical.
namespace CacheStep {

std::string pathOf(const std::string& file);
/// Null for a file that is missing, empty, larger than the kind's inflated limit or does not parse.
std::shared_ptr<go::VersionData> readDataFromCache(const std::string& path, TransferKind kind);
void writeDataToCache(const go::VersionData& data, const std::string& path);
void writeDataToCache(std::string_view bytes, const std::string& path);
/// The bytes of a bundle's cache file; none when it cannot be serialised.
std::optional<std::string> serialize(const go::VersionData& data);
/// Writes what `serialize` gave, and fails as `writeDataToCache` does when it gave nothing.
void writeSerializedToCache(const std::optional<std::string>& bytes, const std::string& path);

}  // namespace CacheStep
