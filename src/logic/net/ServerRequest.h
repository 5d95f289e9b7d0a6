#pragma once

#include <functional>
#include <memory>

#include "game.pb.h"

#include "logic/core/Logger.h"
#include "logic/net/GameServerNotificationParser.h"
#include "logic/net/GameServerTransceiver.h"
#include "logic/net/Messages.h"

namespace net {

/// Reads and logs as much of the payload as parses. False for damaged bytes; missing fields are no fault.
inline bool readLeniently(Message& message, const Bytes& payload, proto::MessageIds id) {
    const bool parsed = message.ParsePartialFromArray(payload.data(), static_cast<int>(payload.size()));
    if (isAdvancedLoggingEnabled()) {
        LOG_DEBUG("Receive message from server (%s)", gameMessageName(id));
        LOG_DEBUG("%s", loggedText(message).c_str());
    }
    return parsed;
}

}  // namespace net

/// One kind of request of a server delegate. It is written at once, past the router's queue, without a request number
/// or a timeout. For as long as it exists, every reply of its id goes to the callback, whatever its code.
template <class In, class Out>
class ServerRequest {
public:
    using Callback = std::function<void(std::shared_ptr<Out>)>;

    ServerRequest(std::shared_ptr<GameServerTransceiver> transceiver, proto::MessageIds id, Callback callback = {})
        : transceiver_(std::move(transceiver)), id_(id), callback_(std::move(callback)) {
        transceiver_->dataReceived.connect(this, &ServerRequest::deserializeTransceiverResponse);
    }
    ServerRequest(const ServerRequest&) = delete;
    ServerRequest& operator=(const ServerRequest&) = delete;
    ~ServerRequest() { transceiver_->dataReceived.disconnectAll(this); }

    /// Where the schema requires `reqNum`, the caller sets it to 0.
    void send(const In& request = {}) const {
        if (net::isAdvancedLoggingEnabled()) {
            LOG_DEBUG("Send message to server (%s)", net::gameMessageName(id_));
            LOG_DEBUG("%s", net::loggedText(request).c_str());
        }
        transceiver_->sendRequest(request, id_);
    }

private:
    void deserializeTransceiverResponse(const net::Bytes& payload, uint32_t id) {
        if (id != static_cast<uint32_t>(id_)) {
            return;
        }
        auto reply = std::make_shared<Out>();
        net::readLeniently(*reply, payload, id_);
        if (reply->code() != cm::OK) {
            LOG_ERROR("Server responded with an error %d on a %s request", reply->code(), net::gameMessageName(id_));
        }
        if (callback_) {
            callback_(std::move(reply));
        }
    }

    std::shared_ptr<GameServerTransceiver> transceiver_;
    proto::MessageIds id_;
    Callback callback_;
};

/// Hands the notifications of one inner id to a server delegate, for as long as it exists.
template <class Task>
class ServerNotification {
public:
    using Callback = std::function<void(std::shared_ptr<Task>)>;

    ServerNotification(std::shared_ptr<GameServerNotificationParser> parser, proto::MessageIds id, Callback callback)
        : parser_(std::move(parser)), id_(id), callback_(std::move(callback)) {
        parser_->notificationReceived.connect(this, &ServerNotification::deserializeNotification);
    }
    ServerNotification(const ServerNotification&) = delete;
    ServerNotification& operator=(const ServerNotification&) = delete;
    ~ServerNotification() { parser_->notificationReceived.disconnectAll(this); }

private:
    void deserializeNotification(const net::Bytes& payload, uint32_t id) {
        if (id != static_cast<uint32_t>(id_)) {
            return;
        }
        if (auto task = std::make_shared<Task>(); net::readLeniently(*task, payload, id_)) {
            callback_(std::move(task));
        } else {
            LOG_ERROR("Damaged notification dropped (%s)", net::gameMessageName(id_));
        }
    }

    std::shared_ptr<GameServerNotificationParser> parser_;
    proto::MessageIds id_;
    Callback callback_;
};
