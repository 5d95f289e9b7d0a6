/*
 * Listens to the transceiver's frames, ignores those that are not notifications, and passes on the
 * inner message still serialized, with its own id.
 */
#include "logic/net/GameServerNotificationParser.h"

#include "command.pb.h"
#include "game.pb.h"

#include "logic/net/GameServerTransceiver.h"

GameServerNotificationParser::GameServerNotificationParser(std::shared_ptr<GameServerTransceiver> transceiver)
    : transceiver_(std::move(transceiver)) {
    transceiver_->dataReceived.connect(this, &GameServerNotificationParser::deserializeTransceiverResponse);
}

GameServerNotificationParser::~GameServerNotificationParser() {
    // The transceiver is shared and may outlive the parser, so the slot must not stay connected.
    transceiver_->dataReceived.disconnectAll(this);
}

void GameServerNotificationParser::deserializeTransceiverResponse(const net::Bytes& payload, uint32_t id) {
    if (id != proto::Notification) {
        return;
    }
    proto::Notification_out notification;
    notification.ParsePartialFromArray(payload.data(), static_cast<int>(payload.size()));
    // The bytes are a temporary: a slot that needs them later must copy them.
    notificationReceived.emit(net::Bytes(notification.data().begin(), notification.data().end()),
                              static_cast<uint32_t>(notification.message()));
}
