#pragma once

#include <string>

#include "logic/ports/Port.h"

/// What the screen shows of the connection to the game server: waiting for a reply, and starting over.
class Session : public Port<Session> {
public:
    /// The tags that the button of a restart's alert reports.
    enum AlertTag { kRestart = 5, kQuit = 6, kResetCredentials = 7 };

    /// Called every 0.1 s, with whether a request is unanswered and whether it is time for the spinner.
    virtual void showWaiting(bool /*waiting*/, bool /*jam*/) {}

    // The steps of a restart, in their order.

    /// Ends a load sequence that is still running, which would otherwise answer the restart with a retry.
    virtual void abandonLoading() {}
    virtual void forgetScreens() {}
    /// Shows the start screen and runs the load sequence again.
    virtual void startLoading() {}
    virtual void showAlert(int /*preset*/, AlertTag, const std::string& /*content*/) {}
    /// Keeps the new load sequence from starting: each answer to the alert starts again or quits.
    virtual void holdLoading() {}
    virtual void showDisconnected() {}
};
