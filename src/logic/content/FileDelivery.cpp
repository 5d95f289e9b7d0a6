/*
 * Each delivery moves through stages: a cached file is read, and one that is missing or unreadable
 * is loaded from the network and then written to the cache. The services answer with only a name
 * or a URL, so the list of deliveries records who waits for what and in which stage. Every answer
 * first takes its deliveries off the list, then either starts their next stage, which lists them
 * again, or tells the observers the outcome.
 */
#include "logic/content/FileDelivery.h"

#include <algorithm>

void FileDelivery::runFileDelivery(const std::string& name, const std::string& url, TransferKind kind) {
    const auto isSame = [&](const Delivery& other) { return other.record->name == name && other.record->url == url; };
    // Name and URL must both match. The same name with another URL runs as a delivery of its own.
    if (std::any_of(deliveries_.begin(), deliveries_.end(), isSame)) {
        return;
    }

    const auto record = std::make_shared<FileDeliveryData>(FileDeliveryData{name, url, {}, {}, kind});
    if (fileStorage_->isFileCached(name)) {
        readFromCache(record);
    } else {
        loadFromNetwork(record);
    }
}

std::shared_ptr<FileDeliveryData> FileDelivery::getFileDataByName(const std::string& name) const {
    for (const Delivery& delivery : deliveries_) {
        // Several deliveries can share a name; the first in the list wins. A delivery goes to the
        // end whenever it enters a new stage, and is no longer found once its outcome is being
        // reported.
        if (delivery.record->name == name) {
            return delivery.record;
        }
    }
    return nullptr;
}

std::shared_ptr<FileDeliveryData> FileDelivery::getFileDataByUrl(const std::string& url) const {
    for (const Delivery& delivery : deliveries_) {
        if (delivery.record->url == url) {
            return delivery.record;
        }
    }
    return nullptr;
}

void FileDelivery::completeFileReading(const std::string& name, const std::string& path,
                                       const std::vector<char>& data) {
    // The loop runs over a list of its own, so observers may start new deliveries from their
    // callbacks without disturbing it.
    for (const Record& record : takeWaiting(Stage::Reading, name)) {
        record->path = path;
        record->data = data;
        completeDelivery(record);
    }
}

void FileDelivery::failFileReading(const std::string& name) {
    for (const Record& record : takeWaiting(Stage::Reading, name)) {
        loadFromNetwork(record);
    }
}

void FileDelivery::completeFileLoading(const std::string& url, const std::vector<char>& data) {
    // Two names waiting on one URL are both served by the first answer. A second answer for that
    // URL then finds nobody waiting and does nothing.
    for (const Record& record : takeWaiting(Stage::Loading, url)) {
        record->data = data;
        writeToCache(record);
    }
}

void FileDelivery::failFileLoading(const std::string& url) {
    for (const Record& record : takeWaiting(Stage::Loading, url)) {
        failDelivery(record);
    }
}

void FileDelivery::completeFileWriting(const std::string& name, const std::string& path, const std::vector<char>&) {
    for (const Record& record : takeWaiting(Stage::Writing, name)) {
        record->path = path;
        completeDelivery(record);
    }
}

void FileDelivery::failFileWriting(const std::string& name, const std::vector<char>&) {
    // A failed write still completes the delivery: the data is in memory, and the path stays
    // empty.
    for (const Record& record : takeWaiting(Stage::Writing, name)) {
        completeDelivery(record);
    }
}

void FileDelivery::readFromCache(const Record& record) {
    // shared_from_this throws until a shared pointer owns the object, so this registration cannot
    // move into a constructor.
    fileStorage_->getReader()->addObserver(shared_from_this());
    fileStorage_->getReader()->runAsynchronously(record->name);
    deliveries_.push_back({record, Stage::Reading});
}

void FileDelivery::loadFromNetwork(const Record& record) {
    fileLoader_->addObserver(shared_from_this());
    fileLoader_->runAsynchronously({record->url, record->kind});
    deliveries_.push_back({record, Stage::Loading});
}

void FileDelivery::writeToCache(const Record& record) {
    fileStorage_->getWriter()->addObserver(shared_from_this());
    // The request gets its own copy of the data, so the background write does not touch the record
    // that observers share.
    fileStorage_->getWriter()->runAsynchronously(
        std::make_shared<CacheWritingRequest>(CacheWritingRequest{record->name, record->data}));
    deliveries_.push_back({record, Stage::Writing});
}

void FileDelivery::completeDelivery(const Record& record) {
    notifyObservers(&FileDeliveryObserver::handleDeliveryComplete, record);
}

void FileDelivery::failDelivery(const Record& record) {
    notifyObservers(&FileDeliveryObserver::handleDeliveryFail, record);
}

std::vector<FileDelivery::Record> FileDelivery::takeWaiting(Stage stage, const std::string& key) {
    std::vector<Record> taken;
    // The predicate is applied exactly once to each element, which is why it can also collect the
    // records it removes.
    std::erase_if(deliveries_, [&](const Delivery& delivery) {
        const Record& record = delivery.record;
        const bool waits = delivery.stage == stage && (stage == Stage::Loading ? record->url : record->name) == key;
        if (waits) {
            taken.push_back(record);
        }
        return waits;
    });
    return taken;
}
