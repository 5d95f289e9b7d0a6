#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Signal.h"
#include "logic/core/TimeLoop.h"
#include "logic/net/Bytes.h"

class Socket;

namespace google::protobuf {
class Message;
}

/// The frames of the game connection. `GameServer` and the delegates of `Server` share one.
///
/// A server's frame is three words and a payload: the payload's length plus 4, the version of the server's static data
/// and the message id.
class GameServerTransceiver final : public TimeLoopObserver,
                                    public std::enable_shared_from_this<GameServerTransceiver> {
public:
    /// Far above the largest reply, the login with a whole city. A longer frame closes the connection as soon as its
    /// header has come, so the buffer never holds more than this and one read.
    static constexpr size_t kMaxPayloadSize = 16 * 1024 * 1024;

    GameServerTransceiver();
    ~GameServerTransceiver();

    /// Starts the timer that closes a connection after 600 s without a frame.
    std::shared_ptr<GameServerTransceiver> establishObservation();

    void establishConnection(const std::string& host, int port);
    /// Closes the connection and forgets the bytes not yet taken as frames.
    void brokeConnection();
    bool isConnected() const;

    /// Does nothing while there is no connection.
    void sendMessage(const net::Bytes& payload, uint32_t id);
    /// Serialises and sends. False, with an error in the log, when the request is incomplete.
    bool sendRequest(const google::protobuf::Message& request, int32_t id);
    void receiveData(const net::Bytes& bytes);

    void tickHandle() override { checkSocketTimeout(); }

    /// The payload and the message id of a frame.
    engine::Signal<const net::Bytes&, uint32_t> dataReceived;
    engine::Signal<> connectionEstablished;
    engine::Signal<> connectionBroken;
    /// The server has newer static data than the client. Nothing more is delivered on this connection.
    engine::Signal<> deprecatedStaticVersion;

private:
    static constexpr float kSocketTimeoutMs = 600'000;

    void handleConnectionEstablishing();
    void handleConnectionBroking();
    void resetSocketTimeoutRemaining() { socketTimeoutRemaining_ = kSocketTimeoutMs; }
    void checkSocketTimeout();

    std::shared_ptr<Socket> socket_;
    net::Bytes frameBuffer_;
    float socketTimeoutRemaining_ = kSocketTimeoutMs;
};
