#pragma once

#include <string>

#include "static.pb.h"

#include "ui/widget/Metrics.h"

namespace gameCommand {
struct LoginAs;
}
namespace proto {
class LoginAs_out;
}

/// Served before the touch blocker of the window's frame.
inline constexpr int kSocialButtonPriority = kFirstTouchPriority + 79;

/// How a social network is presented. All is empty for one that the game does not offer.
struct SocialNetwork {
    static SocialNetwork of(go::AuthProvider provider);

    std::string name;
    std::string picture;
    std::string icon;
};

/// What identifies an account of these providers is its access token or authorisation code. That goes to the game
/// server and nowhere else.
constexpr bool isWebSignIn(go::AuthProvider provider) {
    return provider == go::AP_VK || provider == go::AP_OK;
}

/// The request that signs in with a social account, for this device's platform.
gameCommand::LoginAs* createLoginAs(const std::string& token, const std::string& socialUserId,
                                    go::AuthProvider provider, go::WhatToDo whatToDo);

/// Stores the reply's login and password for the next start, and tells the player. False unless it has both.
bool adoptCredentials(const proto::LoginAs_out& reply);
