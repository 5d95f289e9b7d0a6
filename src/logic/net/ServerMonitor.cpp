/*
 * Drives the game connection from a timer and restarts the session when the connection cannot go
 * on. Each tick checks for a timeout, refreshes the waiting display, acts on the connection's
 * state and then reports a changed state to the listeners. Failures lead to reloginHard, which
 * takes the session down, starts loading again and finally shows what the reason calls for.
 * activate must come first, because the tick uses the server it stores.
 */
#include "logic/net/ServerMonitor.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/input/TouchDispatcher.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/stat/Bufs.h"
#include "logic/net/Router.h"
#include "logic/platform/Settings.h"
#include "logic/ports/Session.h"
#include "logic/ports/TutorialHooks.h"

namespace {

using Reason = ServerMonitor::GameReloginReason;

constexpr float kTickSeconds = 0.1f;

// Indexed by the connection's state, so the order must follow the state values; updateState skips
// a state beyond the last text.
constexpr const char* kStateTexts[] = {
    "Server: disconnected", "Server: connecting", "Server: connected",
    "Server: logining",     "Server: online",     "Server: logout",
};

struct RestartAlert {
    Reason reason;
    int preset;
    Session::AlertTag tag;
    /// A refused login: the same credentials would be refused again, so loading waits for the player's answer.
    bool holdsLoading = false;
};

// A reason without an entry here raises no alert; a lost connection, for example, shows the
// disconnected screen instead.
constexpr RestartAlert kRestartAlerts[] = {
    {.reason = Reason::SESSION_INTERCEPTED, .preset = 39, .tag = Session::kRestart},
    {.reason = Reason::FILE_WRITE_FAILED, .preset = 42, .tag = Session::kQuit},
    {.reason = Reason::AUTH_ERROR, .preset = 83, .tag = Session::kResetCredentials, .holdsLoading = true},
    {.reason = Reason::ACCOUNT_BLOCKED, .preset = 45, .tag = Session::kQuit, .holdsLoading = true},
    {.reason = Reason::INCORRECT_PASSWORD, .preset = 93, .tag = Session::kResetCredentials, .holdsLoading = true},
};

// Empty for a code that is not one of these refusals, which lets the caller fall back on another
// reason or do nothing.
std::optional<Reason> reasonOfRefusal(cm::ErrorCodes loginCode) {
    switch (loginCode) {
    case cm::BLOCKED:
        return Reason::ACCOUNT_BLOCKED;
    case cm::AUTHERROR:
        return Reason::AUTH_ERROR;
    case cm::INCORRECTPASSWORD:
        return Reason::INCORRECT_PASSWORD;
    default:
        return std::nullopt;
    }
}

/// A path has no spaces at which the alert could wrap it.
std::string withLineBreakChances(const std::string& text) {
    // A text of 100 characters becomes pieces of 45, 45 and 10 with two spaces between them; one
    // of up to 45 stays unchanged.
    constexpr size_t kPieceLength = 45;
    std::string result = text.substr(0, kPieceLength);
    for (size_t position = kPieceLength; position < text.size(); position += kPieceLength) {
        result += ' ' + text.substr(position, kPieceLength);
    }
    return result;
}

// Some reasons, such as RESTART_REQUESTED, match nothing here, and the game then simply loads
// again.
void showOutcome(Reason reason, const std::string& additionalInfo) {
    if (reason == Reason::CONNECTION_LOST || reason == Reason::PREDICTION_REFUSED ||
        reason == Reason::REQUEST_TIMED_OUT) {
        Session::get().showDisconnected();
    } else if (reason == Reason::CREDENTIALS_RESET) {
        Settings* settings = Settings::sharedInstance();
        // Saved at once, so that the choice also holds for a later start of the game.
        settings->setShowAuthorizationOnLogin(true);
        settings->setTutorialOn(false);
        settings->saveSettings();
    }
    for (const RestartAlert& alert : kRestartAlerts) {
        if (alert.reason == reason) {
            Session::get().showAlert(alert.preset, alert.tag,
                                     reason == Reason::FILE_WRITE_FAILED ? withLineBreakChances(additionalInfo) : "");
            if (alert.holdsLoading) {
                Session::get().holdLoading();
            }
        }
    }
}

}  // namespace

bool ServerMonitor::activate(GameServer* server) {
    // The exchange makes a repeated call harmless: the server is not connected twice and the tick
    // is not scheduled twice. The result is true in either case.
    if (!std::exchange(active_, true)) {
        server_ = server;
        server_->connect();
        server_->start();
        // Updates the waiting display as soon as an answer arrives instead of at the next tick.
        server_->playerAnswered.connect(this, &ServerMonitor::showWaiting);
        engine::Scheduler::instance().schedule(this, &ServerMonitor::update, kTickSeconds);
    }
    return true;
}

void ServerMonitor::disactivate() {
    // Also covers a call before the first activate, when server_ is still null.
    if (!std::exchange(active_, false)) {
        return;
    }
    engine::Scheduler::instance().unscheduleAll(this);
    server_->playerAnswered.disconnectAll(this);
    server_->stop();
    // Cleared before updateState, so the listeners do not hear of this disconnect; it only reaches
    // the log.
    listeners_.clear();
    reportedState_ = GameServer::DISCONNECTED;
    updateState();
}

void ServerMonitor::update(float /*seconds*/) {
    server_->checkTimeout();
    showWaiting();
    actOnState();
    // The state is read again, since acting on it may have logged in or restarted the session.
    changeState(server_->getServerState());
}

void ServerMonitor::showWaiting() {
    // Mends taps lost while the game fetched something on its own: only what the player asked holds the touches back.
    Session::get().showWaiting(server_->isPlayerWaiting(), showJam_ && server_->isPlayerWaitingLong());
}

void ServerMonitor::actOnState() {
    const std::optional<Reason> refusal = reasonOfRefusal(server_->getLastLoginCode());
    switch (server_->getServerState()) {
    case GameServer::DISCONNECTED:
        // A refusal explains the disconnect better than a lost connection does, so a blocked
        // account gets its own alert.
        reloginHard(refusal.value_or(CONNECTION_LOST));
        break;
    case GameServer::CONNECTED:
        server_->login();
        break;
    case GameServer::LOGIN_REFUSED:
        // Without a known refusal code nothing happens here, and the next tick looks again.
        if (refusal) {
            reloginHard(*refusal);
        }
        break;
    case GameServer::REQUEST_TIMEOUT:
        reloginHard(REQUEST_TIMED_OUT);
        break;
    default:
        break;
    }
}

// The order matters: loading, predictions and listeners are stopped first, then the connection,
// and only after that are the models emptied, so that nothing still attached reacts to models
// being taken apart.
void ServerMonitor::reloginHard(GameReloginReason reason, const std::string& additionalInfo) {
    engine::trace("Game server relogin requested %d (additionalInfo - %s)", reason, additionalInfo.c_str());
    Client* client = Client::sharedInstance();
    Router* router = Router::sharedInstance();
    Session& session = Session::get();

    session.abandonLoading();
    router->resetFake();
    TutorialHooks::get().reset();
    client->getCurCity()->getInformer()->removeAllListener();
    engine::TouchDispatcher::instance().removeAll();
    router->clearListeners();
    // Also clears the monitor's own listeners, so whoever wants state changes must register again
    // after a restart.
    disactivate();

    client->getBufs()->clearBufs();
    client->getCountry()->removeAllChildren();
    client->getRealCountry()->removeAllChildren();

    session.forgetScreens();
    Game::getModel()->resetModel();
    session.startLoading();

    Client::sharedInstance()->getPostOffice()->clean();

    // Comes after startLoading, because a refused login has to hold the loading that has just
    // begun.
    showOutcome(reason, additionalInfo);
}

void ServerMonitor::changeState(int state) {
    // The exchange stores the new state and compares the old one, so a connection that stays
    // online over many ticks is reported once.
    if (std::exchange(reportedState_, state) != state) {
        updateState();
    }
}

void ServerMonitor::updateState() {
    if (reportedState_ < std::ssize(kStateTexts)) {
        onStateChange(kStateTexts[reportedState_]);
    }
}

void ServerMonitor::onStateChange(const char* text) {
    listeners_.notify(&ServerStateListenerI::onStateChange, text);
    engine::trace("Game server state change (%s)", text);
}
