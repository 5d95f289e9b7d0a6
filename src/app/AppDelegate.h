#pragma once

#include "engine/base/Ref.h"
#include "engine/host/Application.h"

class PreloadController;

/// Brings the game up, runs the first load sequence, and follows the app into the background and back.
class AppDelegate : public engine::ApplicationDelegate {
public:
    ~AppDelegate() override;

    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    void onRestart() override;

private:
    void completePreloading();
    static void showSupportWindowIfNeeded();

    engine::Ref<PreloadController> preloadController_;
};
