#pragma once

#include <memory>
#include <string>

#include "engine/base/Signal.h"
#include "logic/core/TimeLoop.h"
#include "logic/net/Bytes.h"

namespace net {
class TcpConnection;
}

/// The client's end of one TCP connection, polled on the main thread. It knows nothing of frames.
class Socket final : public TimeLoopObserver, public std::enable_shared_from_this<Socket> {
public:
    Socket();
    ~Socket();

    /// Has the `TimeLoop` poll the socket for as long as it lives.
    std::shared_ptr<Socket> establishObservation();

    /// Closes an open connection first.
    void establishConnection(const std::string& host, int port);
    /// Blocks while it tries IPv4, then IPv6. When both fail, the next poll emits `connectionBroken`.
    void openConnection(const std::string& host, int port);
    void closeConnection();
    bool isConnected() const { return connection_ != nullptr; }

    /// A failed write, also one that would block, closes the connection.
    void send(const net::Bytes& bytes);
    void checkReceiveData();
    void tickHandle() override { checkReceiveData(); }

    engine::Signal<> connectionEstablished;
    engine::Signal<> connectionBroken;
    engine::Signal<const net::Bytes&> dataReceived;

private:
    void closeAfterError();

    std::unique_ptr<net::TcpConnection> connection_;
    bool attemptFailed_ = false;
    /// Allocated but not filled: only the pages that the stream writes to become resident.
    std::unique_ptr<char[]> readBuffer_;
};
