/*
 * Shows an avatar by handing its address to a loadable image, which does the fetching and drawing.
 */
#pragma once

#include "ui/window/image/LoadableImage.h"

/// A player's avatar by its address. A new address shows once the manager is bound again.
class AvatarPanelManager : public ViewManager {
public:
    explicit AvatarPanelManager(std::shared_ptr<ExternalService> externalService)
        : externalService_(std::move(externalService)) {}

    const std::string& getAvatarUrl() const { return url_; }
    void setAvatarUrl(const std::string& url) { url_ = url; }

    // Makes a new image manager from the current address, so setAvatarUrl() has no effect on the
    // picture until this runs.
    void refresh() override { imageManager_ = std::make_shared<LoadableImageManager>(url_, externalService_); }
    const std::shared_ptr<LoadableImageManager>& getLoadableImageManager() const { return imageManager_; }

private:
    std::shared_ptr<ExternalService> externalService_;
    std::string url_;
    std::shared_ptr<LoadableImageManager> imageManager_;
};

class AvatarPanel : public engine::Layer, public engine::LayoutOwner, public ManageableView<AvatarPanelManager> {
public:
    void bind(engine::Binder& layout) override { layout.member("avatar", avatar_); }

private:
    // The manager's refresh() must have run by now, since the image manager is null before it.
    void processManagerAssignment() override { avatar_->setManager(manager_->getLoadableImageManager()); }

    engine::Ref<LoadableImage> avatar_;
};
