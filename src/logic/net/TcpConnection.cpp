/*
 * Wraps a socket descriptor: open creates and connects it, the other methods read, write and wait
 * on it, and the destructor closes it. Calls interrupted by a signal are repeated rather than
 * reported as failures.
 */
#include "logic/net/TcpConnection.h"

#include <cerrno>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

std::unique_ptr<TcpConnection> TcpConnection::open(int family, const std::string& host, int port, Failure* failure) {
    const auto fail = [failure](Failure cause) {
        if (failure) {
            *failure = cause;
        }
        return nullptr;
    };

    const int descriptor = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return fail(Failure::NoSocket);
    }
    // Owned from here on, so the early returns below also close the descriptor.
    auto connection = std::make_unique<TcpConnection>(descriptor);
    const int on = 1;
    if (setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
        return fail(Failure::NoSocket);
    }

    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return fail(Failure::UnknownHost);
    }
    // Frees the address list on both the failing and the successful way out.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, freeaddrinfo);
    if (connect(descriptor, address->ai_addr, address->ai_addrlen) != 0) {
        return fail(Failure::NotReached);
    }
    return connection;
}

TcpConnection::~TcpConnection() {
    // Shutting down first ends the connection even if another descriptor still refers to the same
    // socket.
    shutDown();
    close(descriptor_);
}

void TcpConnection::setNonblock() {
    int on = 1;
    ioctl(descriptor_, FIONBIO, &on);
}

void TcpConnection::awaitReadable() const {
    pollfd watched{.fd = descriptor_, .events = POLLIN, .revents = 0};
    // The timeout of -1 waits without limit; shutDown from another thread ends the wait.
    TEMP_FAILURE_RETRY(poll(&watched, 1, -1));
}

size_t TcpConnection::unreadBytes() const {
    int count = 0;
    return ioctl(descriptor_, FIONREAD, &count) == 0 && count > 0 ? static_cast<size_t>(count) : 0;
}

ssize_t TcpConnection::read(std::span<char> buffer) {
    return TEMP_FAILURE_RETRY(recv(descriptor_, buffer.data(), buffer.size(), 0));
}

// On a non-blocking socket a full send buffer also counts as failure, and part of the bytes may
// have gone out by then.
bool TcpConnection::write(std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
        if (written < 0) {
            return false;
        }
        // Sending may take only a part: if 600 of 1000 bytes go out, the next round sends the
        // remaining 400.
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

void TcpConnection::shutDown() {
    shutdown(descriptor_, SHUT_RDWR);
}

}  // namespace net
