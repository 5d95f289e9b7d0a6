#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sandbox/Types.h"

namespace sandbox {

/// The sockets of the game and chat servers, and the thread that serves them.
/// Apart from `port`, `start`, `stop` and `run`, everything is for that thread alone.
class TcpServer {
public:
    using ConnectionId = int;

    class Listener {
    public:
        virtual void onConnected(ConnectionId connection, Link link) = 0;
        virtual void onFrame(ConnectionId connection, const Frame& frame) = 0;
        virtual void onClosed(ConnectionId connection) = 0;
        virtual void onTick() = 0;

    protected:
        ~Listener() = default;
    };

    explicit TcpServer(Listener& listener);
    ~TcpServer();

    /// One frame. Only those of the game server carry the static-data version.
    static std::string encode(const Frame& frame, std::uint32_t staticVersion);

    int port(Link link) const;
    void start();
    void stop();

    /// Runs the action on the server's thread and waits for it. Its exceptions reach the caller.
    void run(const std::function<void()>& action);

    /// Accepts, reads and writes whatever can be without waiting.
    void poll();
    void send(ConnectionId connection, const std::string& bytes);
    void close(ConnectionId connection);

    /// How many more bytes the link may write; none means no limit.
    void setAllowance(Link link, std::optional<std::size_t> bytes);
    std::size_t unsentBytes(Link link) const;

    /// Whether a connection came or went, or a byte moved, since the last call.
    bool takeActivity();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sandbox
