#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Signal.h"
#include "logic/net/Bytes.h"

class GameServerTransceiver;

/// Unpacks notification frames for the `ServerNotification`s.
class GameServerNotificationParser {
public:
    explicit GameServerNotificationParser(std::shared_ptr<GameServerTransceiver> transceiver);
    ~GameServerNotificationParser();

    /// The inner payload and the inner message id.
    engine::Signal<const net::Bytes&, uint32_t> notificationReceived;

private:
    void deserializeTransceiverResponse(const net::Bytes& payload, uint32_t id);

    std::shared_ptr<GameServerTransceiver> transceiver_;
};
