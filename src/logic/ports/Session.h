#pragma once

#include <string>

#include "logic/ports/Port.h"

/// What the screen shows of the connection to the game server: waiting for a reply, and starting over.
class Session : public Port<Session> {
public:
    /// The tags that the button of a restart's alert reports.
    enum AlertTag { kRestart = 5, kQuit = 6, kResetCredentials = 7 };

    /// Called every 0.1 s, with whether a request is unanswered and whether it is time for the spinner.
    // TODO(startup): implement Session and install it. While waiting: make a LoadingLayer unless one is held (forget
    // it when it is destroyed) and call its activate(jam); otherwise disactivate and forget a held one.
    virtual void showWaiting(bool /*waiting*/, bool /*jam*/) {}

    // The steps of a restart, in their order.

    // TODO(tutorial): implement with TutorialLayer::reset.
    virtual void resetTutorial() {}
    // TODO(startup): WindowManagerOld::setConfirmWindowOpened(false), then MainView::setRootView(nullptr).
    virtual void forgetScreens() {}
    /// Shows the start screen and runs the load sequence again.
    // TODO(startup): build the layout "screenStart" with tag 8000, centred in a new scene that replaces the running
    // one; hold its PreloadController, in place of an earlier one, until that completes (completePreloading).
    virtual void startLoading() {}
    // TODO(startup): AlertBoxView::showAlertDefault(preset, the start layer, LoadingScene::alertHandler, tag, 0,
    // content), then move the alert into the new scene with the highest z-order.
    virtual void showAlert(int /*preset*/, AlertTag, const std::string& /*content*/) {}
    // TODO(startup): LoadingView::showLoading with next scene 6, state 0, no command, the zero point and resource 1.
    virtual void showDisconnected() {}
};
