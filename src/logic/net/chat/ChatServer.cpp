/*
 * Runs the chat connection over two threads and two queues. Requests go from `pushMessage` through
 * the send queue to the sender thread, which writes one for each wake-up while the chat is online.
 * The receiver thread cuts the stream into frames, parses them and queues the results for
 * `getMessage`. Both threads share the connection, the state and the queues under one mutex, and
 * hold their own reference to the connection while they use it unlocked. The login must be
 * answered with OK before a queued request is written.
 */
#include "logic/net/chat/ChatServer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>

#include <sys/socket.h>
#include <unistd.h>

#include "chat.pb.h"

#include "engine/base/Log.h"
#include "logic/net/GameServer.h"
#include "logic/net/Messages.h"
#include "logic/net/TcpConnection.h"
#include "logic/net/chat/ChatMessageRecognizer.h"

namespace {

// Also the limit on a frame: one that would not fit into the buffer whole closes the connection.
constexpr size_t kReceiveBufferSize = 1024 * 1024;
/// The length of the rest, and the message id.
constexpr size_t kHeaderSize = 2 * net::kWordSize;

// A thread that is still joinable is kept, so a repeated `start` adds no second one. If creation
// fails, `thread` stays unjoinable and `stop` skips it.
void startThread(std::thread& thread, const char* role, std::function<void()> body) {
    try {
        if (!thread.joinable()) {
            thread = std::thread(std::move(body));
        }
    } catch (const std::system_error& error) {
        engine::trace("[chat] ChatServer %s thread creation troubles (error = %d)", role, error.code().value());
    }
}

}  // namespace

ChatServer::ChatServer() {
    // Starts at zero, so the sender sleeps until the first post.
    if (sem_init(&wakeUps_, 0, 0) != 0) {
        GameServer::checkSemaphoreCreation("chat", "autonaming");
    }
}

ChatServer::~ChatServer() {
    stop();
    sem_destroy(&wakeUps_);
}

void ChatServer::setUserId(int64_t userId) {
    const int64_t previous = std::exchange(userId_, userId);
    // A previous id of 0 means that no player was set yet, so the first id leaves the connection
    // and the queues alone.
    if (previous != 0 && previous != userId) {
        disconnect();
        clearQueues();
    }
}

void ChatServer::start() {
    {
        const std::lock_guard lock(mutex_);
        // Set before the threads exist, because each returns as soon as it finds `running_` false.
        running_ = true;
    }
    startThread(receiver_, "receiver", [this] { runReceiver(); });
    startThread(sender_, "sender", [this] { runSender(); });
}

void ChatServer::stop() {
    {
        const std::lock_guard lock(mutex_);
        running_ = false;
        // Closing the connection also shuts it down for a receiver that is using it outside the
        // lock.
        closeLocked();
    }
    changed_.notify_all();
    // The sender may be asleep in `sem_wait`, which the notification above does not reach. Both
    // wake-ups come before the joins, and the mutex is free by then, because the threads need it
    // to see that they must end.
    sem_post(&wakeUps_);
    for (std::thread* thread : {&sender_, &receiver_}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
    clearQueues();
}

ChatServer::State ChatServer::connect() {
    std::unique_lock lock(mutex_);
    // Any earlier connection is dropped first. The lock is then released for the attempt itself,
    // which can block, so that other calls can still read the state.
    closeLocked();
    state_ = CONNECTING;
    lock.unlock();

    // IPv6 is tried only when IPv4 fails. Each family counts its own failure, so a round in which
    // both fail adds 2 to `connectFailures_`.
    Connection connection = connectOver(AF_INET);
    if (!connection) {
        connection = connectOver(AF_INET6);
    }

    lock.lock();
    connection_ = std::move(connection);
    state_ = connection_ ? CONNECTED : DISCONNECTED;
    // Wakes the receiver, which sleeps while there is no connection.
    changed_.notify_all();
    return state_;
}

ChatServer::Connection ChatServer::connectOver(int family) {
    using Failure = net::TcpConnection::Failure;
    Failure failure{};
    Connection connection = net::TcpConnection::open(family, host_, port_, &failure);
    if (!connection) {
        ++connectFailures_;
        if (failure == Failure::NoSocket) {
            engine::trace("Chat establish connection failed");
        } else if (failure == Failure::UnknownHost) {
            engine::trace("Chat bad host name or net connection");
        }
    }
    return connection;
}

void ChatServer::disconnect() {
    const std::lock_guard lock(mutex_);
    closeLocked();
}

// The caller must hold `mutex_`. The shutdown comes before the release because a thread may still
// share the connection, and dropping this reference alone would not end its use.
void ChatServer::closeLocked() {
    if (connection_) {
        connection_->shutDown();
        connection_.reset();
    }
    state_ = DISCONNECTED;
}

void ChatServer::login() {
    std::unique_lock lock(mutex_);
    const Connection connection = connection_;
    if (!connection) {
        return;
    }
    // A login uses up a number too. Starting from 100, a first login moves the counter to 101, and
    // the next `pushMessage` returns 101.
    ++nextRequestNumber_;
    // Before the write, because the receiver may have the reply before the write returns.
    state_ = LOGGING_IN;
    lock.unlock();

    cd::Login_in request;
    request.set_userid(userId_);
    const auto payload = net::serialize(request);
    if (!payload) {
        engine::trace("[chat] serialize Error");
    }
    if (!connection->write(net::makeFrame(cd::Login, payload.value_or(net::Bytes())))) {
        // Locked again because the receiver thread also counts refused logins here.
        lock.lock();
        ++loginFailures_;
    }
}

// Numbering and queueing happen under one lock, so the queue's order is the order of the numbers.
// The envelope keeps its number even when its message has no place for one.
int64_t ChatServer::pushMessage(rttiMsg envelope) {
    const std::lock_guard lock(mutex_);
    const int64_t number = nextRequestNumber_++;
    envelope.requestNumber = number;
    ChatMessageRecognizer::setRequiredNumberMessage(envelope);
    sendQueue_.push_back(std::move(envelope));
    return number;
}

// One call lets the sender take one request, so each pushed request needs its own call. The count
// goes up before the post; otherwise the sender could wake and lower it first, and `waitUntilIdle`
// could miss a request that is due.
void ChatServer::sendMessage() {
    {
        const std::lock_guard lock(mutex_);
        ++pendingWakeUps_;
    }
    sem_post(&wakeUps_);
}

ChatServer::rttiMsg ChatServer::getMessage() {
    const std::lock_guard lock(mutex_);
    if (receiveQueue_.empty()) {
        return {};
    }
    rttiMsg envelope = std::move(receiveQueue_.front());
    receiveQueue_.pop_front();
    return envelope;
}

// Wake-ups already posted stay. The sender finds the queue empty for them and goes back to sleep.
void ChatServer::clearQueues() {
    const std::lock_guard lock(mutex_);
    sendQueue_.clear();
    receiveQueue_.clear();
}

ChatServer::State ChatServer::getState() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

bool ChatServer::waitUntilIdle(std::chrono::milliseconds patience) const {
    std::unique_lock lock(mutex_);
    // Bytes that arrive are not announced, but they are read and handled only with `reading_` set, which is cleared
    // with an announcement: so they are either still unread, or being read, or handled.
    return changed_.wait_for(lock, patience, [this] { return isIdleLocked(); });
}

// The caller must hold `mutex_`. Requests that cannot go out yet do not count as work: with two
// queued, the chat online and no wake-up pending, the sender is idle.
bool ChatServer::isIdleLocked() const {
    const bool senderIdle = !writing_ && (sendQueue_.empty() || state_ != ONLINE || pendingWakeUps_ == 0);
    return senderIdle && !reading_ && (!connection_ || connection_->unreadBytes() == 0);
}

void ChatServer::setReading(bool reading) {
    {
        const std::lock_guard lock(mutex_);
        reading_ = reading;
    }
    changed_.notify_all();
}

int ChatServer::getLoginFailures() const {
    const std::lock_guard lock(mutex_);
    return loginFailures_;
}

void ChatServer::resetLoginFailures() {
    const std::lock_guard lock(mutex_);
    loginFailures_ = 0;
}

void ChatServer::runSender() {
    while (true) {
        // Repeats the wait when a signal interrupts it, which would otherwise pass for a wake-up.
        TEMP_FAILURE_RETRY(sem_wait(&wakeUps_));
        std::unique_lock lock(mutex_);
        // The wake-up is held here until the chat is online, so requests pushed before the login
        // wait instead of failing. `ONLINE` also implies a connection, as `closeLocked` clears
        // both together.
        changed_.wait(lock, [this] { return !running_ || state_ == ONLINE; });
        if (!running_) {
            return;
        }
        // The post from `stop` is not counted, and may be left over for a sender started later,
        // hence the floor of 0.
        pendingWakeUps_ = std::max(pendingWakeUps_ - 1, 0);
        if (sendQueue_.empty()) {
            continue;
        }
        const rttiMsg envelope = std::move(sendQueue_.front());
        sendQueue_.pop_front();
        const Connection connection = connection_;
        // Set under the same lock that takes the request, so that no one can see an empty queue
        // and no write while this request is still to be sent.
        writing_ = true;
        lock.unlock();

        // A request without a message, or one that fails to serialize or to be written, is traced
        // and dropped; it does not return to the queue.
        const auto payload = envelope.message ? net::serialize(*envelope.message) : std::nullopt;
        if (!payload) {
            engine::trace("serialize Error");
        } else if (!connection->write(net::makeFrame(static_cast<uint32_t>(envelope.id), *payload))) {
            engine::trace("[chat] send() failed");
        }
        lock.lock();
        writing_ = false;
        lock.unlock();
        changed_.notify_all();
    }
}

void ChatServer::runReceiver() {
    // Not filled: only the pages that the stream writes to become resident.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReceiveBufferSize);
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !running_ || connection_; });
        if (!running_) {
            return;
        }
        const Connection connection = connection_;
        lock.unlock();
        receiveUntilClosed(connection, {buffer.get(), kReceiveBufferSize});
        lock.lock();
        reading_ = false;
        // The main thread may have connected anew in the meantime. Only the connection that this
        // round served is closed, not its successor.
        if (connection_ == connection) {
            closeLocked();
        }
        changed_.notify_all();
    }
}

// `fill` counts the bytes of an incomplete frame kept at the front of the buffer, and the next
// read appends to them. Returning means that the connection is finished: `runReceiver` then clears
// `reading_` and closes it.
void ChatServer::receiveUntilClosed(const Connection& connection, std::span<char> buffer) {
    size_t fill = 0;
    while (true) {
        // The wait comes before `reading_` is set, so a receiver that only waits for data counts
        // as idle.
        connection->awaitReadable();
        setReading(true);
        const ssize_t count = connection->read(buffer.subspan(fill));
        if (count <= 0) {
            GameServer::checkRecvErrno();
            return;
        }
        std::span<const char> rest = buffer.first(fill + static_cast<size_t>(count));
        while (rest.size() >= kHeaderSize) {
            const uint32_t length = net::readWord(rest.data());
            // The length covers the id word and the payload, but not itself. The lower bound keeps
            // room for the id. The upper one makes every accepted frame fit the buffer, so an
            // incomplete frame always leaves space to read more, and the addition below cannot
            // overflow. A payload of 10 bytes has a length of `kWordSize` + 10.
            if (length < net::kWordSize || length > buffer.size() - net::kWordSize) {
                return;
            }
            const size_t frameSize = length + net::kWordSize;
            if (frameSize > rest.size()) {
                break;
            }
            if (!takeFrame(connection, net::readWord(&rest[net::kWordSize]),
                           rest.first(frameSize).subspan(kHeaderSize))) {
                return;
            }
            rest = rest.subspan(frameSize);
        }
        fill = rest.size();
        // The remainder can overlap its new place, which `memcpy` would not allow.
        std::memmove(buffer.data(), rest.data(), fill);
        setReading(false);
    }
}

// Parsing happens before the lock is taken, so a large frame does not hold up the other threads.
bool ChatServer::takeFrame(const Connection& connection, uint32_t id, std::span<const char> payload) {
    rttiMsg envelope;
    envelope.id = static_cast<int32_t>(id);
    ChatMessageRecognizer::parseMessage(envelope, payload.data(), static_cast<int>(payload.size()));
    rttiMsg inner;
    if (const auto* notification = envelope.as<cd::Notification_out>()) {
        inner.id = notification->message();
        const std::string& data = notification->data();
        ChatMessageRecognizer::parseNotification(inner, data.data(), static_cast<int>(data.size()));
    }

    const std::lock_guard lock(mutex_);
    // A frame of a replaced connection is dropped, so that it cannot change the state of the new
    // one. It is no error: the old connection's own read ends the loop.
    if (connection_ != connection) {
        return true;
    }
    // Left unread, the login's reply would keep the chat logging in for good; the next connection logs in again.
    // Nothing else waits on the connection: another reply that cannot be read is dropped, as a notification is.
    if (!envelope.message && envelope.id == cd::Login) {
        engine::trace("[chat] Unreadable login reply: connection will be closed");
        return false;
    }
    // Checked once a frame, while a notification adds two envelopes: with 4095 waiting, the queue
    // can reach 4097.
    if (receiveQueue_.size() >= kMaxReceivedMessages) {
        engine::trace("[chat] %zu messages are waiting: connection will be closed", receiveQueue_.size());
        receiveQueue_.clear();
        return false;
    }
    if (const auto* reply = envelope.as<cd::Login_out>()) {
        // Any code but OK counts as a refusal. The connection stays open, so the login can be
        // repeated on it.
        state_ = reply->code() == cm::OK ? ONLINE : LOGIN_REFUSED;
        loginFailures_ += state_ == LOGIN_REFUSED;
        changed_.notify_all();
    }
    // The outer envelope goes first, so `getMessage` returns a notification before its content. An
    // inner message that could not be parsed is left out.
    for (rttiMsg* received : {&envelope, &inner}) {
        if (received->message) {
            receiveQueue_.push_back(std::move(*received));
        }
    }
    return true;
}
