#pragma once

#include <cstdint>
#include <string>

#include "chat.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

class ChatView;
class UserPopupMenuView;

namespace engine {
class Button;
class ColorLayer;
class Label;
class RichText;
class Sprite;
}  // namespace engine

/// One row of the chat: sender, recipient and text with its markup, the post time, a wait icon while the player's own
/// message is unconfirmed, an error line when the server refused it, and the button with the actions on the sender.
class ChatViewTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static constexpr int kMaxSmileys = 5;

    static ChatViewTableCell* LOAD();

    /// Whether an "img" value names a picture of ours, and not a path.
    static bool isPictureName(const std::string& value);

    void setMessage(const cd::ChatMessage& message, int tab);
    const cd::ChatMessage& getMessage() const { return message_; }
    engine::Size getCellSize() const;
    void setErrorDescription(const std::string& text);

    /// The window that the row belongs to, or null; the window clears it when it goes.
    ChatView* getCvDelegate() const { return cvDelegate_; }
    void setCvDelegate(ChatView* window) { cvDelegate_ = window; }
    int getReqNum() const { return reqNum_; }
    void setReqNum(int requestNumber) { reqNum_ = requestNumber; }

    // The actions on the sender.
    void onUserPrivatePress();
    void onUserIgnorePress();
    void onUserAbusePress();
    void onUserSilent(int64_t seconds);
    void onUserSilent15Press() { onUserSilent(900); }
    void onUserSilent1hPress() { onUserSilent(3600); }
    void onUserSilent1dPress() { onUserSilent(86400); }
    void onUserSilent7dPress() { onUserSilent(604800); }
    void onUserSilent14dPress() { onUserSilent(1209600); }
    void onUserSilent5kdPress() { onUserSilent(432000000); }
    void onUserUnsilentPress();
    void onUserPopupClose();
    void onNickPress(const std::string& nick);

    engine::Button* getAbuseButton() const { return abuseButton_; }
    UserPopupMenuView* getPopup() const { return popup_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onAbuseButtonPress();
    /// Closes the menu first: what the action does may free this row.
    void closePopup();
    void renderUserMessage();
    void renderSystemMessage();
    void render(bool playerMessage, bool centred, const char* font);
    void addToken(engine::RichText& text, const std::string& font);
    void addText(engine::RichText& text, const std::string& words, const std::string& font);
    void sizeRow();

    engine::Label* labelPostTime_ = nullptr;
    engine::Layer* userInfoNode_ = nullptr;
    engine::Sprite* waitIcon_ = nullptr;
    engine::Label* errorLabel_ = nullptr;
    engine::Button* abuseButton_ = nullptr;
    engine::Layer* messageLayer_ = nullptr;
    engine::Layer* topLayer_ = nullptr;
    engine::Node* nodeFrame_ = nullptr;

    float height_ = 0;
    cd::ChatMessage message_;
    ChatView* cvDelegate_ = nullptr;
    int reqNum_ = 0;
    int tab_ = -1;
    engine::Ref<engine::RichText> richText_;
    engine::Ref<engine::ColorLayer> privateBackground_;
    engine::Ref<UserPopupMenuView> popup_;
};
