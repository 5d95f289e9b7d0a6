/*
 * Starts the game, runs its first load and handles the moves to the background and back. onLaunch
 * installs the implementations behind the Session, Navigation and PopupLines ports, shows the
 * splash screen and creates a preload controller. When that controller signals the end of its
 * sequence, completePreloading lets go of it and, if the load succeeded, may open the support
 * window. Later restarts of the load go through the installed ScreenSession and not through this
 * class.
 */
#include "app/AppDelegate.h"

#include "app/ScreenSession.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/SoundMgr.h"
#include "logic/platform/SystemDataService.h"
#include "logic/platform/social/AchievementsPlatform.h"
#include "logic/ports/Navigation.h"
#include "screens/Screens.h"
#include "screens/startup/LoadingScene.h"
#include "screens/startup/LoadingView.h"
#include "screens/startup/PreloadController.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/text/ScreenPopupLines.h"

namespace {

// About 0.033, which is 30 frames a second. The float literal matters: 1 / 30 in integers would
// give 0.
constexpr float kFrameInterval = 1.f / 30;
// Handed to the SUPPORT window state as its argument when the window opens because of a crash.
constexpr int64_t kSupportAfterCrash = 1;

// Forwards the Navigation port to LoadingView's static functions, so code that knows just the port
// can change screens.
class SceneNavigation : public Navigation {
    void switchAction(InterfaceAction* action) override { LoadingView::switchAction(action); }
    void showMapAt(int x, int y) override { LoadingView::showMapAt(x, y); }
};

}  // namespace

// The call is static, so it doesn't go through preloadController_. It runs before that member is
// released, because a destructor's body comes before the destruction of the members.
AppDelegate::~AppDelegate() {
    PreloadController::abandonRunning();
}

bool AppDelegate::onLaunch() {
    ApplicationMetrics::determineDebugMode();
    engine::Director::instance().setFrameInterval(kFrameInterval);
    AchievementsPlatform::init();
    GraphicUtils::LayoutHelper::sharedInstance()->init();
    ContentManager::install();
    registerScreens();
    Session::install<ScreenSession>();
    Navigation::install<SceneNavigation>();
    PopupLines::install<ScreenPopupLines>();

    // The splash screen has to exist first, since the preload controller is built around it.
    LoadingScene* preloader = LoadingScene::show();
    Client::sharedInstance()->loadUserInfo();
    preloadController_ = PreloadController::create(preloader);
    preloadController_->sequenceCompleteSignal.connect(this, &AppDelegate::completePreloading);
    return true;
}

void AppDelegate::onBackground() {
    SoundMgr::sharedInstance()->pauseSounds();
    engine::Director::instance().stopFrames();
}

// Undoes onBackground in reverse order: frames run again before the sounds resume.
void AppDelegate::onForeground() {
    engine::Director::instance().startFrames();
    SoundMgr::sharedInstance()->unpauseSounds();
}

void AppDelegate::onRestart() {
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
}

void AppDelegate::completePreloading() {
    // The exchange empties the member first, while the temporary it returns keeps the controller
    // referenced until preloadingFailed has answered. After a failed load the support window is
    // not considered.
    if (!std::exchange(preloadController_, nullptr)->preloadingFailed()) {
        showSupportWindowIfNeeded();
    }
}

void AppDelegate::showSupportWindowIfNeeded() {
    if (Game::getExternalService()->getSystemDataService()->isCrashOnPreviousSessionDetected()) {
        // Replaces the current window state with the support window.
        Game::getModel()->getWindowModel()->replaceState(
            std::make_shared<WindowState>(WindowState::SUPPORT, kSupportAfterCrash));
    }
}
