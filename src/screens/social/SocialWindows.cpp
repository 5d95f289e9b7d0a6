/*
 * Holds what the social screens share: the name and pictures of each network, the building of a
 * `LoginAs` request, and the storing of the login that the server returns.
 */
#include "screens/social/SocialWindows.h"

#include "engine/base/Log.h"
#include "logic/command/AccountCommands.h"
#include "logic/model/Client.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/rules/LocString.h"

namespace {

constexpr TextId kSignedInText{40146795};

struct NetworkRow {
    go::AuthProvider provider;
    TextId name;
    const char* picture;
    const char* icon;
};

// Both VK providers have a row, with the same name and pictures, because the lookup compares the
// exact provider.
constexpr NetworkRow kNetworks[] = {
    {go::AP_VK, 40146720, "notice_vk.png", "icon_vk.png"},     {go::AP_OK, 40146723, "notice_ok.png", ""},
    {go::AP_FB, 40146717, "notice_fb.png", "icon_fb.png"},     {go::AP_GPLUS, 40173052, "notice_android.png", ""},
    {go::AP_VK_SDK, 40146720, "notice_vk.png", "icon_vk.png"},
};

}  // namespace

SocialNetwork SocialNetwork::of(go::AuthProvider provider) {
    for (const NetworkRow& row : kNetworks) {
        if (row.provider == provider) {
            return {locString(row.name), row.picture, row.icon};
        }
    }
    engine::trace("[SocialOfferView] undefined social provider");
    // An unknown provider is logged and gets a default-constructed description, so callers always
    // receive a value.
    return {};
}

gameCommand::LoginAs* createLoginAs(const std::string& token, const std::string& socialUserId,
                                    go::AuthProvider provider, go::WhatToDo whatToDo) {
    // The platform is converted by number, so both enums have to agree on their values.
    const auto platform = static_cast<pb::user::PLATFORM>(ApplicationMetrics::getPlatform());
    return gameCommand::LoginAs::create(token, socialUserId, "", provider, whatToDo, platform);
}

bool adoptCredentials(const proto::LoginAs_out& reply) {
    // Both fields are required; with only one of them the client is left untouched and the caller
    // is told by `false`.
    if (!reply.has_login() || !reply.has_password()) {
        return false;
    }
    Client* client = Client::sharedInstance();
    client->setLogin(reply.login());
    client->setPassword(reply.password());
    // Saving comes after both setters, so that the new login and password are stored as a pair.
    client->saveUserInfo(true);
    client->getGameNotificationCenter()->delNotice(NT_FACEBOOK_LIKE);
    client->getPopupMessageCenter()->addMessage({.text = locString(kSignedInText)});
    return true;
}
