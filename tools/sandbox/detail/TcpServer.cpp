/*
 * Runs a game port and a chat port on one io thread, cuts the incoming bytes into frames and hands
 * these to the listener. Asio reports readiness, upon which non-blocking loops accept, read or
 * write until nothing more can be done; `poll` runs the same loops on demand. Outgoing bytes queue
 * per connection, so they keep their order when a socket is full or the link's allowance is spent.
 * The state has no lock: other threads have to enter through `run`.
 */
#include "sandbox/detail/TcpServer.h"

#include <array>
#include <future>
#include <map>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <netinet/tcp.h>

namespace sandbox {
namespace {

using asio::ip::tcp;

constexpr std::size_t kWord = 4;
// 16,777,216 bytes; a frame that claims more closes its connection.
constexpr std::size_t kMaxFrameLength = 16 << 20;
constexpr std::chrono::milliseconds kTickInterval{100};

// The client reads the chat port from the last four characters of the address.
constexpr int kFirstChatPort = 2000;
// Ports 2000 to 9999, so that each has four digits.
constexpr int kChatPortCount = 8000;

void appendWord(std::string& bytes, std::size_t word) {
    // Highest byte first: 258 becomes the bytes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(word >> shift);
    }
}

std::uint32_t wordAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < kWord; ++i) {
        // Without the cast to unsigned, a byte of 0x80 or more would be sign-extended and
        // overwrite the higher bytes. The caller makes sure that four bytes are there.
        word = word << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return word;
}

tcp::acceptor listenOn(asio::io_context& io, int port) {
    // The false turns address reuse off, so a port that is taken raises an error.
    tcp::acceptor acceptor(io, {asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(port)}, false);
    acceptor.non_blocking(true);
    return acceptor;
}

tcp::acceptor listenOnFourDigits(asio::io_context& io) {
    const int start = static_cast<int>(std::random_device()() % kChatPortCount);
    for (int attempt = 1;; ++attempt) {
        try {
            // With a start of 7999, the first attempt gives port 2000 and the next 2001. The 8,000
            // attempts cover each port once, and the last failure reaches the caller.
            return listenOn(io, kFirstChatPort + (start + attempt) % kChatPortCount);
        } catch (const asio::system_error&) {
            if (attempt == kChatPortCount) {
                throw;
            }
        }
    }
}

}  // namespace

// Asio only says when a socket is ready. The reads and writes never wait, so `poll` can do them at any moment too.
struct TcpServer::Impl {
    struct Port {
        Link link;
        tcp::acceptor acceptor;
        // Asked from the socket, since the game port is bound as 0 and chosen by the system.
        int number = acceptor.local_endpoint().port();
        // Bytes that all connections of the link together may still send; empty means no limit.
        std::optional<std::size_t> allowance = {};
    };

    struct Connection {
        ConnectionId id;
        Link link;
        tcp::socket socket;
        // Received bytes that do not make a whole frame yet.
        std::string input = {};
        std::string output = {};
        bool awaitsRoom = false;
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    explicit Impl(Listener& listener) : listener(listener) {}

    Port& port(Link link) { return link == Link::Game ? game : chat; }

    /// A copy to walk over, since a listener may close connections.
    std::vector<ConnectionPtr> openConnections() const {
        // The shared pointers also keep a connection alive that is closed during the walk.
        std::vector<ConnectionPtr> open;
        for (const auto& [id, connection] : connections) {
            open.push_back(connection);
        }
        return open;
    }

    void watch(Port& port) {
        // A wait reports once, so it is set up again after each round.
        port.acceptor.async_wait(tcp::acceptor::wait_read, [this, &port](asio::error_code error) {
            if (!error) {
                accept(port);
                watch(port);
            }
        });
    }

    void watch(const ConnectionPtr& connection) {
        connection->socket.async_wait(tcp::socket::wait_read, [this, connection](asio::error_code error) {
            // `poll` or the listener may have closed the socket after the wait ended but before
            // this runs.
            if (!error && connection->socket.is_open()) {
                read(*connection);
                watch(connection);
            }
        });
    }

    void scheduleTick() {
        ticker.expires_after(kTickInterval);
        ticker.async_wait([this](asio::error_code error) {
            if (!error) {
                listener.onTick();
                // Set up again only after the tick, so slow ticks do not pile up.
                scheduleTick();
            }
        });
    }

    void accept(Port& port) {
        for (asio::error_code error;;) {
            tcp::socket socket = port.acceptor.accept(error);
            // Usually means that nobody is waiting any more, as the acceptor does not block.
            if (error) {
                return;
            }
            socket.non_blocking(true, error);
            socket.set_option(tcp::no_delay(true), error);
            const auto connection = std::make_shared<Connection>(Connection{++lastId, port.link, std::move(socket)});
            // Registered before the listener hears of it, so that it can send from `onConnected`.
            connections[connection->id] = connection;
            active = true;
            listener.onConnected(connection->id, port.link);
            watch(connection);
        }
    }

    void read(Connection& connection) {
        std::array<char, 16384> buffer;
        // Checked each round, because the listener may close the connection while handling a
        // frame. The caller must hold a shared pointer, as closing drops the one in the map.
        while (connection.socket.is_open()) {
            // A delayed acknowledgement would keep the client's next small write in its own socket, out of our sight.
            const int on = 1;
            ::setsockopt(connection.socket.native_handle(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);

            asio::error_code error;
            const std::size_t count = connection.socket.read_some(asio::buffer(buffer), error);
            if (error == asio::error::would_block) {
                return;
            }
            // The end of the stream counts as an error too, so a client that hangs up is closed
            // here.
            if (error) {
                return close(connection);
            }
            active = true;
            connection.input.append(buffer.data(), count);
            deliverFrames(connection);
        }
    }

    void deliverFrames(Connection& connection) {
        std::string& input = connection.input;
        while (connection.socket.is_open() && input.size() >= kWord) {
            // The length counts the operation id and the payload but not itself: 10 bytes of
            // payload give 14, and the frame takes 18 bytes.
            const std::size_t length = wordAt(input, 0);
            if (length < kWord || length > kMaxFrameLength) {
                return close(connection);
            }
            if (input.size() < kWord + length) {
                return;
            }
            const Frame frame{{connection.link, static_cast<int>(wordAt(input, kWord))},
                              input.substr(2 * kWord, length - kWord)};
            // Removed before the call, so that a read from within the listener cannot deliver the
            // frame again.
            input.erase(0, kWord + length);
            listener.onFrame(connection.id, frame);
        }
    }

    void write(const ConnectionPtr& connection) {
        auto& allowance = port(connection->link).allowance;
        // An empty allowance differs from 0 and so never stops the loop. With 10 bytes queued and
        // an allowance of 4, four are sent and six stay queued.
        while (!connection->output.empty() && allowance != 0u) {
            asio::error_code error;
            const std::size_t count =
                connection->socket.write_some(asio::buffer(connection->output, allowance.value_or(SIZE_MAX)), error);
            if (error == asio::error::would_block) {
                return awaitRoom(connection);
            }
            if (error) {
                // The next read sees the broken connection and closes it.
                return connection->output.clear();
            }
            active = true;
            connection->output.erase(0, count);
            if (allowance) {
                *allowance -= count;
            }
        }
    }

    void awaitRoom(const ConnectionPtr& connection) {
        // One wait is enough, however many sends find the socket full.
        if (std::exchange(connection->awaitsRoom, true)) {
            return;
        }
        connection->socket.async_wait(tcp::socket::wait_write, [this, connection](asio::error_code error) {
            // Cleared before writing, which may need to wait again.
            connection->awaitsRoom = false;
            if (!error) {
                write(connection);
            }
        });
    }

    void close(Connection& connection) {
        // Copied first, because the erase may destroy the object that `connection` refers to.
        const ConnectionId id = connection.id;
        asio::error_code ignored;
        connection.socket.close(ignored);
        connections.erase(id);
        active = true;
        // Called last, so a send to this id from the listener finds nothing and does nothing.
        listener.onClosed(id);
    }

    Listener& listener;
    // Declared before the ports, the ticker and the connections, which use it and so have to be
    // destroyed first.
    asio::io_context io;
    Port game{Link::Game, listenOn(io, 0)};
    Port chat{Link::Chat, listenOnFourDigits(io)};
    asio::steady_timer ticker{io};
    std::map<ConnectionId, ConnectionPtr> connections;
    // Only counts up, so a stale id cannot reach a newer connection.
    ConnectionId lastId = 0;
    bool active = false;
    std::thread thread;
};

TcpServer::TcpServer(Listener& listener) : impl_(std::make_unique<Impl>(listener)) {}

TcpServer::~TcpServer() {
    stop();
}

std::string TcpServer::encode(const Frame& frame, std::uint32_t staticVersion) {
    std::string bytes;
    // The length leaves out the version word: a game frame with 10 bytes of payload says 14 but
    // takes 22 bytes, a chat frame 18.
    appendWord(bytes, kWord + frame.payload.size());
    if (frame.operation.link == Link::Game) {
        appendWord(bytes, staticVersion);
    }
    appendWord(bytes, static_cast<std::uint32_t>(frame.operation.id));
    return bytes + frame.payload;
}

int TcpServer::port(Link link) const {
    return impl_->port(link).number;
}

void TcpServer::start() {
    // The waits have to exist before the thread starts, since `run` returns when it has no work.
    impl_->watch(impl_->game);
    impl_->watch(impl_->chat);
    impl_->scheduleTick();
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

void TcpServer::stop() {
    impl_->io.stop();
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

void TcpServer::run(const std::function<void()>& action) {
    // Posting from the io thread and then waiting would block it for ever.
    if (impl_->io.get_executor().running_in_this_thread()) {
        return action();
    }
    // The packaged task carries an exception from the action back to the caller through `get`.
    const auto task = std::make_shared<std::packaged_task<void()>>(action);
    auto done = task->get_future();
    asio::post(impl_->io, [task] { (*task)(); });
    // Returns only if the io thread gets to the task, so `run` must not be used from outside after
    // `stop`.
    done.get();
}

void TcpServer::poll() {
    // Accepting first lets the reads below include connections made just now.
    impl_->accept(impl_->game);
    impl_->accept(impl_->chat);
    for (const auto& connection : impl_->openConnections()) {
        impl_->read(*connection);
        // If the read closed the socket, the write fails and drops the queued bytes.
        impl_->write(connection);
    }
}

void TcpServer::send(ConnectionId connection, const std::string& bytes) {
    if (const auto found = impl_->connections.find(connection); found != impl_->connections.end()) {
        // Queued behind earlier bytes even if the socket has room, which keeps the order.
        found->second->output += bytes;
        impl_->write(found->second);
    }
}

void TcpServer::close(ConnectionId connection) {
    if (const auto found = impl_->connections.find(connection); found != impl_->connections.end()) {
        impl_->close(*found->second);
    }
}

void TcpServer::setAllowance(Link link, std::optional<std::size_t> bytes) {
    // Replaces what was left of the old allowance. The writes below then send what had been held
    // back.
    impl_->port(link).allowance = bytes;
    for (const auto& connection : impl_->openConnections()) {
        impl_->write(connection);
    }
}

std::size_t TcpServer::unsentBytes(Link link) const {
    std::size_t count = 0;
    for (const auto& [id, connection] : impl_->connections) {
        // Counts only what is queued here, not what the system has already taken over.
        count += connection->link == link ? connection->output.size() : 0;
    }
    return count;
}

bool TcpServer::takeActivity() {
    return std::exchange(impl_->active, false);
}

}  // namespace sandbox
