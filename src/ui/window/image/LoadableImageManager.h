#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Signal.h"
#include "logic/content/FileDeliveryObserver.h"
#include "ui/window/ManageableView.h"

class ExternalService;
class FileDelivery;

/// Fetches one picture by its address, from the file cache if it is there.
class LoadableImageManager : public ViewManager,
                             public FileDeliveryObserver,
                             public std::enable_shared_from_this<LoadableImageManager> {
public:
    enum class State { IDLE = 0, LOADING = 1, LOADED = 2, FAILED = 3 };

    LoadableImageManager(std::string url, const std::shared_ptr<ExternalService>& externalService);

    /// Starts over, also after a failure.
    void refresh() override;

    State getState() const { return state_; }
    const std::string& getImagePath() const { return imagePath_; }
    /// Empty when the picture was found in the cache.
    const std::vector<char>& getImageData() const { return imageData_; }

    engine::Signal<> stateChangedSignal;

private:
    void handleDeliveryComplete(std::shared_ptr<FileDeliveryData> record) override;
    void handleDeliveryFail(std::shared_ptr<FileDeliveryData> record) override;
    void changeState(State state);

    std::string url_;
    std::shared_ptr<FileDelivery> fileDelivery_;
    std::string imagePath_;
    std::vector<char> imageData_;
    State state_ = State::IDLE;
};
