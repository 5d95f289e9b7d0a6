/*
 * Cache files are read and written by two background services that share one directory and one
 * mutex. The work itself returns a response with a path and an error text, and processResponse
 * turns that into a success or failure call to the observers. Checking for a file and removing one
 * happen directly on the caller's thread. Names are simply appended to the directory, so a name
 * for a web address is first built from a hash.
 */
#include "logic/content/FileCache.h"

#include <array>
#include <cerrno>
#include <system_error>

#include <openssl/sha.h>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"

namespace {

bool isReadable(const std::string& path) {
    return engine::Files::exists(path) && ::access(path.c_str(), R_OK) == 0;
}

std::string lastError() {
    return std::generic_category().message(errno);
}

CacheReadingResponse readFile(const std::string& path) {
    if (!isReadable(path)) {
        return {path, "No such file", {}};
    }
    const auto bytes = engine::Files::read(path);
    if (!bytes) {
        return {path, lastError(), {}};
    }
    return {path, {}, {bytes->begin(), bytes->end()}};
}

CacheWritingResponse writeFile(const std::string& path, const std::vector<char>& data) {
    const auto written = engine::Files::write(path, {data.data(), data.size()});
    return {path, written ? std::string() : written.error.message()};
}

}  // namespace

FileCacheReader::FileCacheReader(std::string directory, std::shared_ptr<std::mutex> fileMutex)
    : AsynchronousDataDeliveryService([directory, fileMutex](const std::string& name, std::stop_token) {
          // The writer locks the same mutex, so a file is not read while it is being written. The
          // lambda holds its own copy of the directory and a share of the mutex, and so does not
          // depend on the FileCache.
          const std::lock_guard lock(*fileMutex);
          return std::make_shared<CacheReadingResponse>(readFile(directory + name));
      }) {}

void FileCacheReader::processResponse(const std::string& name, const std::shared_ptr<CacheReadingResponse>& response) {
    const auto& [path, error, data] = *response;
    // Only the error text decides: an empty file is a success with no data.
    if (!error.empty()) {
        LOG_ERROR("Error reading file from cache \"%s\" by path %s", error.c_str(), path.c_str());
        notifyObservers(&FileCacheReaderObserver::failFileReading, name);
        return;
    }
    if (isFileDeliveryDebugLogEnabled()) {
        LOG_DEBUG("Complete reading file from cache by path %s", path.c_str());
    }
    notifyObservers(&FileCacheReaderObserver::completeFileReading, name, path, data);
}

FileCacheWriter::FileCacheWriter(std::string directory, std::shared_ptr<std::mutex> fileMutex)
    : AsynchronousDataDeliveryService([directory, fileMutex](const auto& request, std::stop_token) {
          const std::lock_guard lock(*fileMutex);
          return std::make_shared<CacheWritingResponse>(writeFile(directory + request->name, request->data));
      }) {}

void FileCacheWriter::processResponse(const std::shared_ptr<CacheWritingRequest>& request,
                                      const std::shared_ptr<CacheWritingResponse>& response) {
    const auto& [path, error] = *response;
    if (!error.empty()) {
        LOG_ERROR("Error writing file to cache \"%s\" by path %s", error.c_str(), path.c_str());
        notifyObservers(&FileCacheWriterObserver::failFileWriting, request->name, request->data);
        return;
    }
    if (isFileDeliveryDebugLogEnabled()) {
        LOG_DEBUG("Complete writing file to cache by path %s", path.c_str());
    }
    notifyObservers(&FileCacheWriterObserver::completeFileWriting, request->name, path, request->data);
}

// The mutex is declared before the reader and the writer, so its default initializer has run when
// both receive it. Keep that order of the members.
FileCache::FileCache()
    : directory_(engine::Files::writablePath()),
      reader_(std::make_shared<FileCacheReader>(directory_, fileMutex_)),
      writer_(std::make_shared<FileCacheWriter>(directory_, fileMutex_)) {}

// Takes no lock, so the answer may be outdated by the time the file is read. FileDelivery copes by
// downloading when the read fails.
bool FileCache::isFileCached(const std::string& name) const {
    return isReadable(getFilePath(name));
}

bool FileCache::removeFile(const std::string& name) {
    const std::lock_guard lock(*fileMutex_);
    const std::string path = getFilePath(name);
    if (!engine::Files::remove(path)) {
        // A file that was not there is not logged, but the result is false all the same.
        if (errno != ENOENT) {
            LOG_ERROR("Error removing file from cache \"%s\" by path %s", lastError().c_str(), path.c_str());
        }
        return false;
    }
    return true;
}

// The hash covers the whole URL, so addresses that share their last segment, or differ only in the
// query, still get different names. 16 bytes of it become 32 hex digits between the prefix and a
// readable tail.
std::string getFileNameFromUrl(const std::string& url) {
    constexpr size_t kHashBytes = 16;
    constexpr size_t kMaxSegmentLength = 64;

    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(url.data()), url.size(), digest.data());

    std::string name = "web_";
    for (size_t i = 0; i < kHashBytes; ++i) {
        name += stringFormat("%02x", digest[i]);
    }
    // In `pics/cat.png` the slash is at 4, so the tail starts at 5 and is `cat.png`. Without a
    // slash, npos plus one wraps to 0 and the whole text is the tail.
    return name + '_' + engine::Files::toSafeName(url.substr(url.rfind('/') + 1), kMaxSegmentLength);
}
