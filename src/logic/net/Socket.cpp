/*
 * Opens, polls and closes one TCP connection and reports what happens through signals. Each tick
 * reads once and emits the bytes, or closes the connection when the peer has gone or an error
 * occurred. Callers learn of every ending through connectionBroken, including a failed attempt to
 * connect.
 */
#include "logic/net/Socket.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/socket.h>

#include "logic/core/Logger.h"
#include "logic/net/TcpConnection.h"

namespace {

constexpr size_t kReadBufferSize = 4 * 1024 * 1024;

}  // namespace

// Not filled: only the pages that the stream writes to become resident, and a read hands on only what it wrote.
Socket::Socket() : readBuffer_(std::make_unique_for_overwrite<char[]>(kReadBufferSize)) {}

Socket::~Socket() {
    closeConnection();
}

// The socket must already be owned by a shared_ptr, so this cannot move into the constructor.
std::shared_ptr<Socket> Socket::establishObservation() {
    TimeLoop::getInstance()->addObserver(weak_from_this());
    return shared_from_this();
}

void Socket::establishConnection(const std::string& host, int port) {
    closeConnection();
    openConnection(host, port);
}

void Socket::openConnection(const std::string& host, int port) {
    if (isConnected()) {
        LOG_WARNING("Can't establish connection by %s:%d. Socket already opened", host.c_str(), port);
        return;
    }
    connection_ = net::TcpConnection::open(AF_INET, host, port);
    if (!connection_) {
        connection_ = net::TcpConnection::open(AF_INET6, host, port);
    }
    // Remembered so that the next poll, which finds no connection, still reports the failure.
    attemptFailed_ = !connection_;
    if (connection_) {
        connection_->setNonblock();
        LOG_INFO("Socket connection is established by url: %s:%d", host.c_str(), port);
        connectionEstablished.emit();
    }
}

void Socket::closeConnection() {
    if (connection_ || attemptFailed_) {
        // Both fields are reset before the signal, so a listener may open a new connection from
        // within it.
        connection_.reset();
        attemptFailed_ = false;
        connectionBroken.emit();
    }
}

void Socket::send(const net::Bytes& bytes) {
    if (connection_ && !connection_->write(bytes)) {
        closeAfterError();
    }
}

void Socket::checkReceiveData() {
    const ssize_t count = connection_ ? connection_->read({readBuffer_.get(), kReadBufferSize}) : 0;
    if (count > 0) {
        dataReceived.emit(net::Bytes(readBuffer_.get(), readBuffer_.get() + count));
    } else if (count == 0) {
        // Without a connection the count is 0 too; closeConnection then does nothing unless an
        // attempt has failed.
        closeConnection();
    } else if (errno != EAGAIN && errno != EINPROGRESS) {
        closeAfterError();
    }
}

void Socket::closeAfterError() {
    // Logged before closing, which could overwrite errno.
    LOG_INFO("Socket connection is interrupted: %s", std::strerror(errno));
    closeConnection();
}
