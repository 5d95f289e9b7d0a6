#pragma once

/// Messages that the server sends to the device while the game is not running.
class ServerPushNotification {
public:
    ServerPushNotification() = delete;

    /// Asks the Java side for a registration id. Each answer goes to the game server.
    static void init();
};
