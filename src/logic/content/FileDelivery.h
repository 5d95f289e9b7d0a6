#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logic/content/FileCache.h"
#include "logic/content/FileDeliveryObserver.h"
#include "logic/content/FileLoader.h"
#include "logic/core/ObservableSubject.h"

/// Hands out a file from the cache, or downloads and caches it first. It must be owned by a shared pointer.
class FileDelivery final : public ObservableSubject<FileDeliveryObserver>,
                           public FileLoaderObserver,
                           public FileCacheReaderObserver,
                           public FileCacheWriterObserver,
                           public std::enable_shared_from_this<FileDelivery> {
public:
    const std::shared_ptr<FileLoader>& getFileLoader() const { return fileLoader_; }
    const std::shared_ptr<FileCache>& getFileStorage() const { return fileStorage_; }

    /// The observers hear the outcome on a later tick. Asking for a delivery that is running changes nothing. A
    /// download beyond the kind's size limit fails, and is not stored.
    void runFileDelivery(const std::string& name, const std::string& url, TransferKind kind = TransferKind::Picture);

    /// The record of such a running delivery, or null.
    std::shared_ptr<FileDeliveryData> getFileDataByName(const std::string& name) const;
    std::shared_ptr<FileDeliveryData> getFileDataByUrl(const std::string& url) const;

private:
    using Record = std::shared_ptr<FileDeliveryData>;

    enum class Stage { Reading, Loading, Writing };

    struct Delivery {
        Record record;
        Stage stage;
    };

    void completeFileLoading(const std::string& url, const std::vector<char>& data) override;
    void failFileLoading(const std::string& url) override;
    void completeFileReading(const std::string& name, const std::string& path, const std::vector<char>& data) override;
    void failFileReading(const std::string& name) override;
    void completeFileWriting(const std::string& name, const std::string& path, const std::vector<char>& data) override;
    void failFileWriting(const std::string& name, const std::vector<char>& data) override;

    void readFromCache(const Record& record);
    void loadFromNetwork(const Record& record);
    void writeToCache(const Record& record);
    void completeDelivery(const Record& record);
    void failDelivery(const Record& record);

    /// Ends the stage for the deliveries that wait on `key`: the URL while loading, else the name.
    std::vector<Record> takeWaiting(Stage stage, const std::string& key);

    std::shared_ptr<FileLoader> fileLoader_ = std::make_shared<FileLoader>();
    std::shared_ptr<FileCache> fileStorage_ = std::make_shared<FileCache>();
    std::vector<Delivery> deliveries_;
};
