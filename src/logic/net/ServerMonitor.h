#pragma once

#include <string>

#include "engine/base/Object.h"
#include "logic/core/ListenerSet.h"

class GameServer;

class ServerStateListenerI {
public:
    virtual void onStateChange(const char* text) = 0;

protected:
    ~ServerStateListenerI() = default;
};

/// Watches the game connection: logs in once it is up, shows that a request is waiting, and restarts the game when the
/// connection fails. Reached by `Router::getServerMonitor`.
class ServerMonitor : public engine::Object, public ServerStateListenerI {
public:
    enum GameReloginReason : int {
        SESSION_INTERCEPTED = 0,
        CONNECTION_LOST = 1,
        PREDICTION_REFUSED = 2,
        FILE_WRITE_FAILED = 3,
        AUTH_ERROR = 4,
        RESTART_REQUESTED = 5,
        REQUEST_TIMED_OUT = 6,
        ACCOUNT_BLOCKED = 8,
        INCORRECT_PASSWORD = 10,
        CREDENTIALS_RESET = 11,
    };

    static ServerMonitor* create() { return engine::create<ServerMonitor>(); }

    /// Connects and starts watching, unless it is active already.
    bool activate(GameServer* server);
    /// Stops the connection and forgets the state listeners.
    void disactivate();
    void update(float seconds);
    /// Takes note of the connection's state now, without waiting for the next tick.
    void updateState();

    /// Drops the session with its models and listeners, starts loading again and shows what the reason calls for.
    void reloginHard(GameReloginReason reason, const std::string& additionalInfo = {});

    /// Whether a slow request shows the spinner.
    void setShowJam(bool show) { showJam_ = show; }

    void addListner(ServerStateListenerI* listener) { listeners_.add(listener); }
    void removeListner(ServerStateListenerI* listener) { listeners_.remove(listener); }
    void onStateChange(const char* text) override;

private:
    void showWaiting();
    void actOnState();
    void changeState(int state);

    GameServer* server_ = nullptr;
    bool active_ = false;
    int reportedState_ = 0;
    bool showJam_ = true;
    ListenerSet<ServerStateListenerI> listeners_;
};
