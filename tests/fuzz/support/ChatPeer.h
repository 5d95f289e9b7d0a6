#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fuzz {

/// The chat server's end: one connection at a time, on a port of the loopback address.
class ChatPeer {
public:
    ChatPeer() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t size = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            std::perror("chat peer");
            std::abort();
        }
        port_ = ntohs(address.sin_port);
    }
    ~ChatPeer() { ::close(listener_); }

    int port() const { return port_; }

    /// Takes the connection that the client has opened, writes the bytes and ends the stream.
    void serve(const std::string& bytes) {
        const int connection = ::accept(listener_, nullptr, nullptr);
        for (size_t sent = 0; sent < bytes.size();) {
            // The receiver stops at a frame that it cannot take, and the rest is then refused.
            const ssize_t count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                break;
            }
            sent += static_cast<size_t>(count);
        }
        ::shutdown(connection, SHUT_WR);
        open_ = connection;
    }
    /// After the client has closed its end, so that nothing it wrote makes the close a reset.
    void close() {
        if (open_ >= 0) {
            ::close(std::exchange(open_, -1));
        }
    }

private:
    int listener_;
    int port_ = 0;
    int open_ = -1;
};

}  // namespace fuzz
