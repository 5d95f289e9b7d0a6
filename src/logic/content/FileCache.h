#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "logic/content/AsynchronousDataDeliveryService.h"
#include "logic/core/ObservableSubject.h"

struct CacheReadingResponse {
    std::string path;
    std::string error;  ///< Empty on success.
    std::vector<char> data;
};

struct CacheWritingRequest {
    std::string name;
    std::vector<char> data;
};

struct CacheWritingResponse {
    std::string path;
    std::string error;  ///< Empty on success.
};

class FileCacheReaderObserver {
public:
    virtual void completeFileReading(const std::string& name, const std::string& path,
                                     const std::vector<char>& data) = 0;
    virtual void failFileReading(const std::string& name) = 0;

protected:
    ~FileCacheReaderObserver() = default;
};

class FileCacheWriterObserver {
public:
    virtual void completeFileWriting(const std::string& name, const std::string& path,
                                     const std::vector<char>& data) = 0;
    virtual void failFileWriting(const std::string& name, const std::vector<char>& data) = 0;

protected:
    ~FileCacheWriterObserver() = default;
};

/// Reads cache files by name in the background. Every observer hears of every file.
class FileCacheReader : public AsynchronousDataDeliveryService<std::string, std::shared_ptr<CacheReadingResponse>>,
                        public ObservableSubject<FileCacheReaderObserver> {
public:
    FileCacheReader(std::string directory, std::shared_ptr<std::mutex> fileMutex);

private:
    void processResponse(const std::string& name, const std::shared_ptr<CacheReadingResponse>& response) override;
};

/// Writes cache files in the background, each whole or not at all. Every observer hears of every file.
class FileCacheWriter : public AsynchronousDataDeliveryService<std::shared_ptr<CacheWritingRequest>,
                                                               std::shared_ptr<CacheWritingResponse>>,
                        public ObservableSubject<FileCacheWriterObserver> {
public:
    FileCacheWriter(std::string directory, std::shared_ptr<std::mutex> fileMutex);

private:
    void processResponse(const std::shared_ptr<CacheWritingRequest>& request,
                         const std::shared_ptr<CacheWritingResponse>& response) override;
};

/// Downloaded files, kept under their names in the writable directory. A name is cached when its file exists.
/// Names are trusted: one for an address that came from outside is made by `getFileNameFromUrl`.
class FileCache {
public:
    FileCache();

    std::string getFilePath(const std::string& name) const { return directory_ + name; }
    bool isFileCached(const std::string& name) const;
    /// Deletes the file of a name, waiting for a read or write of the cache that is under way. False when there was
    /// none or it could not be deleted.
    bool removeFile(const std::string& name);

    const std::shared_ptr<FileCacheReader>& getReader() const { return reader_; }
    const std::shared_ptr<FileCacheWriter>& getWriter() const { return writer_; }

private:
    std::string directory_;
    std::shared_ptr<std::mutex> fileMutex_ = std::make_shared<std::mutex>();
    std::shared_ptr<FileCacheReader> reader_;
    std::shared_ptr<FileCacheWriter> writer_;
};

/// The cache name of a picture whose address another player may have chosen. No two addresses share a name, and none
/// gives the name of one of the game's own files. Pass the complete address.
std::string getFileNameFromUrl(const std::string& url);
