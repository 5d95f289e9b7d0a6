#pragma once

#include <memory>

#include "logic/net/ServerRequest.h"

class PreferencesModel;

/// Revokes the player's consent on the server, and restarts the game once that is done.
class PreferencesServerDelegate {
public:
    PreferencesServerDelegate(std::shared_ptr<GameServerTransceiver> transceiver,
                              std::shared_ptr<PreferencesModel> preferences);

    void sendRevokeConsentRequest() { revokeRequest_.send(); }

private:
    void revokePreferences(const proto::RevokeConsent_out& reply);

    std::shared_ptr<PreferencesModel> preferences_;
    ServerRequest<proto::RevokeConsent_in, proto::RevokeConsent_out> revokeRequest_;
};
