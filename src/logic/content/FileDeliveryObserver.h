#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logic/content/TransferLimits.h"

struct FileDeliveryData {
    std::string name;
    std::string url;
    std::string path;  ///< Of the cache file; empty when the file could not be stored.
    std::vector<char> data;
    TransferKind kind = TransferKind::Picture;
};

/// Hears of every delivery, and picks its own by name or URL.
class FileDeliveryObserver {
public:
    virtual void handleDeliveryComplete(std::shared_ptr<FileDeliveryData> record) = 0;
    virtual void handleDeliveryFail(std::shared_ptr<FileDeliveryData> record) = 0;

protected:
    ~FileDeliveryObserver() = default;
};
