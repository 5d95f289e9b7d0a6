#pragma once

#include <string>

#include "common.pb.h"

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// The sender's nick in a chat row, after a badge for the sender's clan role (on the clan tab) or staff status.
/// Pressing the badge explains it; pressing the nick hands it to the row.
class ChatViewUserInfo : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    using NickHandler = engine::Delegate<const std::string&>;

    static ChatViewUserInfo* LOAD();

    void setFontPrefs(engine::Color color);
    /// The header is at most this wide, its nick cut where it must be; 0 lets it be as wide as the nick.
    void setMaxWidth(float width) { maxWidth_ = width; }
    void setUserData(const cm::ShortUserData& user, int tab);
    /// Fills the header once: every call adds a badge.
    void setNickName(const std::string& nick, int tab, int flags);
    void setNickPressHandler(NickHandler handler) { nickHandler_ = std::move(handler); }

    const std::string& getNick() const { return nick_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onReButtonPress();
    void onButtonRolePress(engine::Node* sender);

    engine::Ref<engine::Label> labelNick_;
    engine::Ref<engine::Button> reButton_;
    std::string nick_;
    NickHandler nickHandler_;
    int tab_ = 0;
    float maxWidth_ = 0;
};
