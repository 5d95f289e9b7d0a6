#pragma once

#include "engine/base/Ref.h"
#include "logic/ports/Session.h"

class LoadingLayer;
class LoadingScene;
class PreloadController;

/// The `Session` port on a real screen: the waiting layer, and the splash screen and load sequence of a restart.
class ScreenSession : public Session {
public:
    void showWaiting(bool waiting, bool jam) override;
    void abandonLoading() override;
    void forgetScreens() override;
    void startLoading() override;
    void showAlert(int preset, AlertTag tag, const std::string& content) override;
    void holdLoading() override;
    void showDisconnected() override;

private:
    void completePreloading() { preloadController_.reset(); }

    engine::Weak<LoadingLayer> waitingLayer_;
    engine::Weak<LoadingScene> preloader_;
    engine::Ref<PreloadController> preloadController_;
};
