#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "common.pb.h"

#include "engine/base/Object.h"
#include "engine/base/Signal.h"
#include "logic/net/Bytes.h"
#include "logic/net/Envelope.h"

class GameServerTransceiver;
class StatCollector;

/// The connection to the game server, as numbered requests and received messages. Requests come from the `Router`,
/// which also takes the messages; the `ServerMonitor` acts on the state.
class GameServer : public engine::Object {
public:
    /// `id` is a `proto::MessageIds` value.
    struct rttiMsg : net::Envelope<rttiMsg> {
        /// The queue of predicted commands waits for this request's reply, so the connection does not.
        bool predicted = false;
        /// Queued while the player's own touch or key was handled: the player waits for its reply.
        bool asked = false;
    };

    enum ServerState {
        DISCONNECTED = 0,
        CONNECTING = 1,
        CONNECTED = 2,
        LOGGING_IN = 3,
        ONLINE = 4,
        LOGIN_REFUSED = 5,
        REQUEST_TIMEOUT = 6,
    };

    /// The router takes one message a frame, so a real server never gets near this; a flood closes the connection.
    static constexpr size_t kMaxReceivedMessages = 4096;

    static GameServer* sharedInstance();

    explicit GameServer(std::shared_ptr<GameServerTransceiver> transceiver);

    void setUrl(std::string host) { url_ = std::move(host); }
    void setPort(int port) { port_ = port; }

    /// Blocks until the attempt has ended.
    void connect();
    /// Closes the connection as if it had been lost.
    void disconnect();
    void login();
    /// Starts writing the queued requests, one every 0.1 s, and accepting messages.
    void start();
    /// Closes the connection and forgets the requests.
    void stop();
    /// Forgets the requests not yet answered and the messages not yet delivered: after a restart, nothing of the
    /// old connection reaches the models that the new one fills.
    void reset();

    /// Queues a request and returns its number. For the `Router`, which holds `routerMutex`.
    int64_t pushMessage(rttiMsg envelope, bool flag);
    /// Takes the oldest received envelope; without one, its message is null.
    rttiMsg getMessage();
    /// Guards the send queue, the request counter and the router's reply listeners.
    static std::mutex& routerMutex();

    /// Measures how long the oldest request has waited for its reply, and gives up after 40 s.
    void checkTimeout();
    /// Whether a request was waiting at the last check, and whether for more than a second.
    bool isProcess() const { return waitingTimeMs_ > 0; }
    bool isSlower() const;
    /// The same for the requests that the player's own touches and keys asked, which alone hold the touches back.
    bool isPlayerWaiting() const { return playerWaitingMs_ > 0; }
    bool isPlayerWaitingLong() const;
    /// Whether a request is yet to be written, or a message yet to be taken.
    bool hasQueuedMessages() const;
    /// The number that the next request will carry.
    int64_t nextRequestNumber() const;
    bool isAwaitingReply() const { return !waitingRequests_.empty(); }

    ServerState getServerState() const { return serverState_; }
    cm::ErrorCodes getLastLoginCode() const { return lastLoginCode_; }
    void setLastLoginCode(cm::ErrorCodes code) { lastLoginCode_ = code; }
    int64_t getEmulationDelayTime() const { return 0; }
    const StatCollector& getStatCollector() const { return *statCollector_; }

    /// Trace what `errno` says about a failed receive, or about a semaphore that could not be made.
    static void checkRecvErrno();
    static void checkSemaphoreCreation(const char* name, const char* detail);

    /// Not emitted for CONNECTING. ONLINE comes only once the models have been filled.
    engine::Signal<ServerState> stateChanged;
    /// The reply that settles the last request the player was waiting for has come.
    engine::Signal<> playerAnswered;

private:
    struct WaitingRequest {
        int64_t requestNumber;
        int64_t sentAtMs;
        bool asked;
    };

    static constexpr int32_t kFirstRequestNumber = 100;

    void sendLoop();
    void receiveFrame(const net::Bytes& payload, uint32_t id);
    void receiveData(rttiMsg envelope);
    /// Whether a message that arrives now is taken: messages of a connection that is not yet up, or gone, are not.
    bool isAccepting() const;
    void addWaiting(int64_t requestNumber, bool asked);
    void removeWaiting(int64_t requestNumber);
    void handleConnectionEstablished();
    void handleConnectionBroken();
    void announce(ServerState state);

    std::shared_ptr<GameServerTransceiver> transceiver_;
    std::shared_ptr<StatCollector> statCollector_;
    std::string url_ = "none";
    int port_ = 0;
    int32_t requestCounter_ = kFirstRequestNumber;
    std::deque<rttiMsg> sendQueue_;
    std::deque<rttiMsg> receivedMessages_;
    ServerState serverState_ = DISCONNECTED;
    bool started_ = false;
    std::deque<WaitingRequest> waitingRequests_;
    int64_t waitingTimeMs_ = -1;
    int64_t playerWaitingMs_ = -1;
    cm::ErrorCodes lastLoginCode_ = cm::OK;
};
