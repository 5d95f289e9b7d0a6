#pragma once

#include <string>

#include "static.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class SystemLabel;
}  // namespace engine

/// One of the two kingdoms in the `SocialAccountSwitch`. It sends the player's choice; its owner hears the reply.
class SocialAccountSelectView : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    /// `WTD_KEEP_CURRENT` makes it the card of the kingdom being played.
    void setParams(const cm::ShortUserData& user, go::AuthProvider provider, const std::string& socialUserId,
                   go::WhatToDo whatToDo);
    void setUser(int level, int rank, const std::string& nickName);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onLoginButtonPress();
    void alertHandler(int tag);

    engine::Node* iconNode_ = nullptr;
    engine::Label* descLabel_ = nullptr;
    engine::Layer* userInfoLayer_ = nullptr;
    engine::Layer* userRankIco_ = nullptr;
    engine::Label* userNickName_ = nullptr;
    engine::SystemLabel* userInfoLevel_ = nullptr;
    engine::Button* loginButton_ = nullptr;

    go::AuthProvider provider_ = go::AP_FB;
    std::string socialUserId_;
    go::WhatToDo whatToDo_ = go::WTD_ASK;
    /// Where the kingdom is kept that this choice gives up.
    std::string confirmationText_;
};
