#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/control/TextField.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class AdvancedWindow;
class stubEditBoxDelegate;

namespace GraphicUtils {
class ModalView;
}
namespace engine {
class Button;
class EditBox;
class Label;
}  // namespace engine
namespace go {
class UserInfo;
}

/// The window in which the player writes a letter: a private one to a player named by id or by a typed nickname, or
/// a newsletter to the player's own clan. After each letter the send button rests for 20 seconds, in every window.
class NewLetterView : public engine::Layer, public engine::LayoutOwner, public engine::TextFieldDelegate {
public:
    enum Mode { NONE = 0, PRIVATE = 1, CLAN = 2 };
    static constexpr int64_t kTypedRecipient = -1;
    static constexpr size_t kMaxCharacters = 255;
    static constexpr int64_t kLockSeconds = 20;
    static constexpr int kUsualTouchPriority = std::numeric_limits<int>::min() + 75;

    /// Shown at once. With `userId` -1 the player types the recipient's nickname.
    static NewLetterView* createWithId(int64_t userId, int touchPriority);
    static NewLetterView* createClanBroadcast(int touchPriority);

    NewLetterView();
    ~NewLetterView() override;

    bool init() override { return true; }

    std::string getMessage() const;
    std::string getUserNick() const;
    Mode getMode() const { return mode_; }
    bool isOpen() const { return modalView_ != nullptr; }
    engine::TextField* getMessageField() const { return messageField_; }
    engine::EditBox* getRecipientBox() const { return recipientBox_; }

    void onSendLetterButtonPress();
    void onOpenKeyboardButtonPress();
    void onCloseWindow();
    void fillUserNickForSend(const go::UserInfo& info);
    void checkInterval(float dt);

    bool onTextFieldInsertText(engine::TextField* field, std::string_view inserted) override;

    /// The time of the last letter sent, in seconds since 1970; 0 before the first.
    static int32_t lastSent;

private:
    static NewLetterView* open(int touchPriority, bool clan);
    void bind(engine::Binder& layout) override;
    void showWindow(int touchPriority);
    void setTexts(bool clan);

    engine::Ref<engine::Button> sendLetterButton_;
    engine::Ref<engine::Button> openKeyboardButton_;
    engine::Ref<engine::Layer> inputMessage_;
    engine::Ref<engine::Layer> inputID_;
    engine::Ref<GraphicUtils::ModalView> modalView_;
    engine::Weak<AdvancedWindow> window_;
    engine::Ref<engine::TextField> messageField_;
    engine::Ref<engine::EditBox> recipientBox_;
    engine::Ref<engine::Label> existedNick_;
    engine::Ref<engine::Label> newMessageTitle_;
    engine::Ref<engine::Label> recipientTitle_;
    engine::Ref<engine::Label> messageTitle_;
    engine::Ref<engine::Label> maxSymbols_;
    engine::Ref<stubEditBoxDelegate> editBoxDelegate_;
    Mode mode_ = NONE;
};
