#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include <semaphore.h>

#include "logic/net/Envelope.h"

namespace net {
class TcpConnection;
}

/// The connection to the chat server, with one thread that writes the queued requests and one that reads.
/// Its operations are for the main thread; the `ChatServerMonitor` connects and logs in.
class ChatServer {
public:
    /// `id` is a `cd::MessageIds` value.
    struct rttiMsg : net::Envelope<rttiMsg> {};

    enum State { DISCONNECTED = 0, CONNECTING = 1, CONNECTED = 2, LOGGING_IN = 3, ONLINE = 4, LOGIN_REFUSED = 5 };

    /// The router takes one message a frame, so a real server never gets near this; a flood closes the connection.
    static constexpr size_t kMaxReceivedMessages = 4096;

    ChatServer();
    ~ChatServer();

    void setUrl(const std::string& host) { host_ = host; }
    void setPort(int port) { port_ = port; }
    int64_t getUserId() const { return userId_; }
    /// A change of player drops the connection and whatever is queued in either direction.
    void setUserId(int64_t userId);

    void start();
    /// Disconnects, ends both threads and empties the queues.
    void stop();
    /// Blocks until the attempt has ended, and returns the new state.
    State connect();
    void disconnect();
    void login();

    /// Queues a request and returns its number. It is written after `sendMessage`, as soon as the chat is online.
    int64_t pushMessage(rttiMsg envelope);
    void sendMessage();
    /// Takes the oldest received envelope; without one, its message is null.
    rttiMsg getMessage();

    State getState() const;
    /// Waits, at most for `patience`, until neither thread has anything to do: no request is due to be written and
    /// nothing that has arrived is still unread. False when the patience ran out.
    bool waitUntilIdle(std::chrono::milliseconds patience) const;
    int getConnectFailures() const { return connectFailures_; }
    void resetConnectFailures() { connectFailures_ = 0; }
    int getLoginFailures() const;
    void resetLoginFailures();

private:
    using Connection = std::shared_ptr<net::TcpConnection>;

    static constexpr int64_t kFirstRequestNumber = 100;

    Connection connectOver(int family);
    void runSender();
    void runReceiver();
    void receiveUntilClosed(const Connection& connection, std::span<char> buffer);
    /// False when the connection must close: the login reply cannot be read, or the messages that wait are too many.
    bool takeFrame(const Connection& connection, uint32_t id, std::span<const char> payload);
    void setReading(bool reading);
    bool isIdleLocked() const;
    void closeLocked();
    void clearQueues();

    std::string host_ = "none";
    int port_ = 0;
    int64_t userId_ = 0;
    int connectFailures_ = 0;
    std::thread sender_;
    std::thread receiver_;
    sem_t wakeUps_{};

    /// Guards the members below. A thread shares the connection while it uses it, so that it cannot be closed under it.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Connection connection_;
    State state_ = DISCONNECTED;
    bool running_ = false;
    int loginFailures_ = 0;
    /// The calls of `sendMessage` that the sender has not woken up to yet.
    int pendingWakeUps_ = 0;
    /// From taking a request off the queue to the end of its write.
    bool writing_ = false;
    /// From the read of what has arrived to the end of its handling.
    bool reading_ = false;
    int64_t nextRequestNumber_ = kFirstRequestNumber;
    std::deque<rttiMsg> sendQueue_;
    std::deque<rttiMsg> receiveQueue_;
};
