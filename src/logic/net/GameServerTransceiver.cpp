/*
 * Cuts the socket's byte stream into frames and emits each payload with its message id, and frames
 * outgoing messages in the other direction. Received bytes gather in one buffer until a frame is
 * complete, so a frame may arrive in pieces or several may come at once. Opening or closing a
 * connection empties that buffer. A countdown, renewed by each complete frame, closes a silent
 * connection.
 */
#include "logic/net/GameServerTransceiver.h"

#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/net/Messages.h"
#include "logic/net/Socket.h"

namespace {

// A received header is length, static version and id. The length counts the id and the payload: a
// length of 10 means 6 payload bytes and 18 bytes in all.
constexpr size_t kHeaderSize = 3 * net::kWordSize;
constexpr uint32_t kAnyStaticVersion = 0xFFFFFFFF;

}  // namespace

GameServerTransceiver::GameServerTransceiver() : socket_(std::make_shared<Socket>()->establishObservation()) {
    socket_->dataReceived.connect(this, &GameServerTransceiver::receiveData);
    socket_->connectionEstablished.connect(this, &GameServerTransceiver::handleConnectionEstablishing);
    socket_->connectionBroken.connect(this, &GameServerTransceiver::handleConnectionBroking);
}

GameServerTransceiver::~GameServerTransceiver() {
    // The socket is held by a shared pointer and may live on, so no slot may still point here.
    socket_->dataReceived.disconnectAll(this);
    socket_->connectionEstablished.disconnectAll(this);
    socket_->connectionBroken.disconnectAll(this);
}

std::shared_ptr<GameServerTransceiver> GameServerTransceiver::establishObservation() {
    // Requires an object already owned by a shared pointer, so this cannot be done in the
    // constructor; otherwise shared_from_this throws.
    TimeLoop::getInstance()->addObserver(weak_from_this());
    return shared_from_this();
}

void GameServerTransceiver::establishConnection(const std::string& host, int port) {
    socket_->establishConnection(host, port);
}

void GameServerTransceiver::brokeConnection() {
    socket_->closeConnection();
    frameBuffer_.clear();
}

bool GameServerTransceiver::isConnected() const {
    return socket_->isConnected();
}

void GameServerTransceiver::sendMessage(const net::Bytes& payload, uint32_t id) {
    socket_->send(net::makeFrame(id, payload));
}

bool GameServerTransceiver::sendRequest(const google::protobuf::Message& request, int32_t id) {
    const auto payload = net::serialize(request);
    if (!payload) {
        LOG_ERROR("Serialize message error (message id = %s)", net::gameMessageName(id));
        return false;
    }
    sendMessage(*payload, static_cast<uint32_t>(id));
    // True means serialized and handed to the socket, not that the bytes were delivered.
    return true;
}

void GameServerTransceiver::receiveData(const net::Bytes& bytes) {
    frameBuffer_.insert(frameBuffer_.end(), bytes.begin(), bytes.end());
    // Frames are taken from the front and erased together: erasing each one would move the rest of a read of many
    // small frames as often as it has frames.
    size_t taken = 0;
    const auto forgetTaken = [&] { frameBuffer_.erase(frameBuffer_.begin(), frameBuffer_.begin() + taken); };
    while (frameBuffer_.size() - taken > kHeaderSize && isConnected()) {
        const char* header = &frameBuffer_[taken];
        const uint32_t length = net::readWord(header);
        const uint32_t version = net::readWord(header + net::kWordSize);
        const uint32_t id = net::readWord(header + 2 * net::kWordSize);
        // The first test keeps the unsigned subtraction from wrapping below zero. After a bad
        // length the start of the next frame is unknown, so the connection cannot go on.
        if (length < net::kWordSize || length - net::kWordSize > kMaxPayloadSize) {
            LOG_WARNING("Bad frame length %u: connection will be closed", length);
            brokeConnection();
            return;
        }
        const size_t payloadSize = length - net::kWordSize;
        // The frame is still incomplete: with 30 bytes left and a payload of 20, only 18 are
        // there. It stays in the buffer for the next read.
        if (payloadSize > frameBuffer_.size() - taken - kHeaderSize) {
            break;
        }
        const auto current = static_cast<uint32_t>(Client::sharedInstance()->getConfig().staticversion());
        // An equal or lower version passes, and so does the special value that fits any version.
        if (version > current && version != kAnyStaticVersion) {
            LOG_INFO("Deprecated static version detected (current version = %d, new version = %d)",
                     static_cast<int>(current), static_cast<int>(version));
            forgetTaken();
            deprecatedStaticVersion.emit();
            return;
        }

        // The frame leaves the buffer first, because a slot may close the connection and so empty it.
        const auto start = frameBuffer_.begin() + static_cast<ptrdiff_t>(taken + kHeaderSize);
        const net::Bytes payload(start, start + static_cast<ptrdiff_t>(payloadSize));
        taken += kHeaderSize + payloadSize;
        resetSocketTimeoutRemaining();
        dataReceived.emit(payload, id);
        // A slot closed the connection and emptied the buffer, so the count no longer fits it and
        // erasing that many bytes would run past the end.
        if (frameBuffer_.size() < taken) {
            return;
        }
    }
    forgetTaken();
}

void GameServerTransceiver::handleConnectionEstablishing() {
    // Half a frame left from an earlier connection would otherwise be read as the start of the new
    // stream.
    frameBuffer_.clear();
    resetSocketTimeoutRemaining();
    connectionEstablished.emit();
}

void GameServerTransceiver::handleConnectionBroking() {
    connectionBroken.emit();
}

void GameServerTransceiver::checkSocketTimeout() {
    if (!isConnected()) {
        return;
    }
    // Subtracts the length of the last tick, so the countdown is right only with one call per
    // tick.
    socketTimeoutRemaining_ -= static_cast<float>(TimeLoop::getInstance()->getLastTickLeftTime());
    if (socketTimeoutRemaining_ <= 0) {
        LOG_INFO("Socket timeout: connection will be closed");
        brokeConnection();
    }
}
