#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "logic/content/AsynchronousDataDeliveryService.h"
#include "logic/content/TransferLimits.h"
#include "logic/core/ObservableSubject.h"

struct FileLoadRequest {
    std::string url;
    TransferKind kind;
};

struct LoadedFileData {
    bool success = false;
    std::vector<char> data;  ///< Empty on failure.
};

class FileLoaderObserver {
public:
    virtual void completeFileLoading(const std::string& url, const std::vector<char>& data) = 0;
    virtual void failFileLoading(const std::string& url) = 0;

protected:
    ~FileLoaderObserver() = default;
};

/// Downloads whole files by URL in the background, each within its kind's size limit. Every observer hears of every
/// URL.
class FileLoader : public AsynchronousDataDeliveryService<FileLoadRequest, std::shared_ptr<LoadedFileData>>,
                   public ObservableSubject<FileLoaderObserver> {
public:
    FileLoader();

private:
    static constexpr uint8_t kMaxAttempts = 4;
    /// Addresses may come from other players, so the failures are forgotten now and then.
    static constexpr size_t kMaxRememberedUrls = 1024;

    void processResponse(const FileLoadRequest& request, const std::shared_ptr<LoadedFileData>& result) override;
    void completeLoading(const std::string& url, const std::vector<char>& data);
    void failLoading(const std::string& url);

    /// Failures over the loader's whole life: a URL that has used up its attempts gets no retries later.
    std::unordered_map<std::string, uint8_t> attempts_;
};
