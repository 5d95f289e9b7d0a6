/*
 * Finds a picture in the file cache or has it delivered, and reports each step through
 * changeState().
 */
#include "ui/window/image/LoadableImageManager.h"

#include "logic/content/FileDelivery.h"
#include "logic/model/game/ExternalService.h"

LoadableImageManager::LoadableImageManager(std::string url, const std::shared_ptr<ExternalService>& externalService)
    : url_(std::move(url)), fileDelivery_(externalService->getFileDelivery()) {}

void LoadableImageManager::refresh() {
    const std::string name = getFileNameFromUrl(url_);
    if (const FileCache& cache = *fileDelivery_->getFileStorage(); cache.isFileCached(name)) {
        imagePath_ = cache.getFilePath(name);
        changeState(State::LOADED);
        return;
    }
    // Takes a weak pointer to this object, so the manager must be owned by a shared_ptr.
    fileDelivery_->addObserver(weak_from_this());
    fileDelivery_->runFileDelivery(name, url_);
    changeState(State::LOADING);
}

void LoadableImageManager::handleDeliveryComplete(std::shared_ptr<FileDeliveryData> record) {
    // Compares addresses so that a delivery for another picture leaves this one alone.
    if (record->url == url_) {
        imagePath_ = record->path;
        imageData_ = record->data;
        // Comes last, as listeners read the path and the bytes during the signal.
        changeState(State::LOADED);
    }
}

void LoadableImageManager::handleDeliveryFail(std::shared_ptr<FileDeliveryData> record) {
    if (record->url == url_) {
        changeState(State::FAILED);
    }
}

void LoadableImageManager::changeState(State state) {
    state_ = state;
    stateChangedSignal.emit();
}
