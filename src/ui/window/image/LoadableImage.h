#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "logic/core/TimeLoop.h"
#include "ui/window/image/LoadableImageManager.h"

/// A downloaded picture, fitted to the view. It spins while it waits, and shows nothing after a failure.
class LoadableImage : public engine::Layer,
                      public engine::LayoutOwner,
                      public ManageableView<LoadableImageManager>,
                      private TimeLoopObserver {
public:
    ~LoadableImage() override { TimeLoop::getInstance()->removeObserver(this); }

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void tickHandle() override;
    void updateLoadableImage();
    /// False when the file is no picture.
    bool loadPicture();

    engine::Ref<engine::Sprite> targetSprite_;
    engine::Ref<engine::NineSlice> loadingSprite_;
};

/// A picture that turns for as long as it exists.
class LoadingSpinner : public engine::Layer, public engine::LayoutOwner, private TimeLoopObserver {
public:
    ~LoadingSpinner() override { TimeLoop::getInstance()->removeObserver(this); }

    void setSprite(const std::string& name);

    void bind(engine::Binder& layout) override { layout.member("sprite", sprite_); }
    void onLayoutLoaded() override { TimeLoop::getInstance()->addObserver(this); }

private:
    void tickHandle() override;

    engine::Ref<engine::Sprite> sprite_;
};
