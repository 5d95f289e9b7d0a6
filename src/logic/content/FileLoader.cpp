/*
 * Files are downloaded in the background, and a failed download is queued again until its URL has
 * failed too often. The failure count belongs to the URL and not to the request, so separate
 * requests for one address add to the same count. Observers hear only the final outcome, not the
 * retries in between.
 */
#include "logic/content/FileLoader.h"

#include "logic/content/CurlRequest.h"
#include "logic/core/Logger.h"
#include "logic/ports/Device.h"

namespace {

LoadedFileData download(const FileLoadRequest& request, const std::string& caCertPath, std::stop_token stop) {
    // Declared before the transfer that fills it, so it outlives the transfer. On failure,
    // whatever has arrived is dropped.
    std::vector<char> body;
    CurlRequest transfer;
    transfer.setCaCertPath(caCertPath);
    transfer.setResponseDataBuffer(body);
    transfer.setUrl(request.url);
    transfer.setKind(request.kind);
    return transfer.execute(stop) ? LoadedFileData{true, std::move(body)} : LoadedFileData{};
}

}  // namespace

FileLoader::FileLoader()
    : AsynchronousDataDeliveryService(
          [caCertPath = Device::get().caCertPath()](const FileLoadRequest& request, std::stop_token stop) {
              return std::make_shared<LoadedFileData>(download(request, caCertPath, stop));
          }) {}

void FileLoader::processResponse(const FileLoadRequest& request, const std::shared_ptr<LoadedFileData>& result) {
    const std::string& url = request.url;
    if (result->success) {
        completeLoading(url, result->data);
        return;
    }
    // Only a new URL can make the map grow, so a known one keeps its count even when the map is
    // full.
    if (attempts_.size() >= kMaxRememberedUrls && !attempts_.contains(url)) {
        attempts_.clear();
    }
    // A new URL starts at 0. Failures 1 to 3 queue a retry and the 4th is reported. Success does
    // not reset the count: after two failures and a success, the next request has one retry left.
    const unsigned failures = ++attempts_[url];
    if (isFileDeliveryDebugLogEnabled()) {
        LOG_DEBUG("Fail load %uth attempt from url %s", failures, url.c_str());
    }
    if (failures < kMaxAttempts) {
        runAsynchronously(request);
    } else {
        failLoading(url);
    }
}

void FileLoader::completeLoading(const std::string& url, const std::vector<char>& data) {
    if (isFileDeliveryDebugLogEnabled()) {
        LOG_DEBUG("Complete loading file from url %s", url.c_str());
    }
    notifyObservers(&FileLoaderObserver::completeFileLoading, url, data);
}

void FileLoader::failLoading(const std::string& url) {
    LOG_WARNING("Fail loading from url %s", url.c_str());
    notifyObservers(&FileLoaderObserver::failFileLoading, url);
}
