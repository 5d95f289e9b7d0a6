/*
 * Puts the Session port on screen: it shows and hides the waiting layer and runs the splash screen
 * and load sequence again for a restart. startLoading creates the splash screen and its
 * controller, which holdLoading and showAlert then work on, until the completion signal releases
 * the controller. The layer and the splash screen are held weakly, so this class does not keep
 * them alive; the controller is held by a strong reference.
 */
#include "app/ScreenSession.h"

#include "logic/model/window/MainView.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/startup/LoadingScene.h"
#include "screens/startup/LoadingView.h"
#include "screens/startup/PreloadController.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/LoadingLayer.h"

void ScreenSession::showWaiting(bool waiting, bool jam) {
    if (waiting) {
        // A repeated request reuses the present layer and just activates it again with the new jam
        // value.
        if (!waitingLayer_) {
            waitingLayer_ = LoadingLayer::create();
        }
        waitingLayer_->activate(jam);
    } else if (LoadingLayer* layer = std::exchange(waitingLayer_, nullptr)) {
        // The member was cleared before this call, so the next request to wait creates a fresh
        // layer. With no layer present, a request to stop waiting does nothing.
        layer->disactivate();
    }
}

void ScreenSession::abandonLoading() {
    PreloadController::abandonRunning();
}

void ScreenSession::forgetScreens() {
    WindowManagerOld::current().setConfirmWindowOpened(false);
    MainView::sharedInstance()->setRootView(nullptr);
}

void ScreenSession::startLoading() {
    preloader_ = LoadingScene::show();
    preloadController_ = PreloadController::create(preloader_);
    preloadController_->sequenceCompleteSignal.connect(this, &ScreenSession::completePreloading);
}

// Needs the splash screen from startLoading to be still alive and in a scene, because its parent
// becomes the alert's new parent. The alert's answer goes to LoadingScene::alertHandler. The local
// strong reference keeps the alert alive between its removal and its new place.
void ScreenSession::showAlert(int preset, AlertTag tag, const std::string& content) {
    const engine::Ref<AlertBox> alert =
        AlertBoxView::showAlertDefault(static_cast<AlertPreset>(preset),
                                       {preloader_.get(), &LoadingScene::alertHandler}, tag, 0, engine::box(content));
    // It was added to the scene that is about to end.
    alert->removeFromParent(false);
    preloader_->parent()->addChild(alert, kTopZOrder);
}

void ScreenSession::holdLoading() {
    // The controller is gone once its sequence has completed, and then there is nothing to hold.
    if (preloadController_) {
        preloadController_->hold();
    }
}

void ScreenSession::showDisconnected() {
    LoadingView::showLoading(loadingScreen::DISCONNECT);
}
