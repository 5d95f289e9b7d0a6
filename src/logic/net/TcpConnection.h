#pragma once

#include <memory>
#include <span>
#include <string>

namespace net {

/// An open TCP connection without send delay, closed when destroyed.
class TcpConnection {
public:
    enum class Failure { NoSocket, UnknownHost, NotReached };

    /// Blocks while it connects to the host's first address of that family. Null on failure.
    static std::unique_ptr<TcpConnection> open(int family, const std::string& host, int port,
                                               Failure* failure = nullptr);

    explicit TcpConnection(int descriptor) : descriptor_(descriptor) {}
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    ~TcpConnection();

    void setNonblock();
    /// Blocks until a read would not block: there are bytes, the peer has closed, or the connection has failed.
    void awaitReadable() const;
    /// The bytes that have arrived and have not been read.
    size_t unreadBytes() const;
    /// The number of bytes read, 0 once the peer has closed, or -1 with `errno` set.
    ssize_t read(std::span<char> buffer);
    /// Writes all of the bytes, or fails with `errno` set. Never raises SIGPIPE.
    bool write(std::span<const char> bytes);
    /// Ends both directions, which also wakes the threads that are blocked in them.
    void shutDown();

private:
    int descriptor_;
};

}  // namespace net
