/*
 * Ties the RevokeConsent request to its reply: an OK code clears the local acceptance flag and
 * then asks the server monitor for a hard relogin.
 */
#include "logic/net/PreferencesServerDelegate.h"

#include "logic/model/game/PreferencesModel.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"

PreferencesServerDelegate::PreferencesServerDelegate(std::shared_ptr<GameServerTransceiver> transceiver,
                                                     std::shared_ptr<PreferencesModel> preferences)
    : preferences_(std::move(preferences)),
      revokeRequest_(std::move(transceiver), proto::RevokeConsent,
                     [this](const auto& reply) { revokePreferences(*reply); }) {}

// Any code but OK leaves the preference and the session as they are, so local state changes only
// after the server has agreed.
void PreferencesServerDelegate::revokePreferences(const proto::RevokeConsent_out& reply) {
    if (reply.code() == cm::OK) {
        preferences_->updatePrivacePolicyAcception(false);
        Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
    }
}
