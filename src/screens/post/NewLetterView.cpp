#include "screens/post/NewLetterView.h"

#include <utf8cpp/utf8.h>

#include "static.pb.h"

#include "engine/base/Clock.h"
#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/lookup/NickList.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/rules/LocString.h"
#include "screens/chat/ScoldingFilter.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/stubEditBoxDelegate.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/ModalView.h"

namespace {

constexpr TextId kSendText{837355};            // "Send"
constexpr TextId kTitleText{30110768};         // "New letter"
constexpr TextId kClanTitleText{40493448};     // "Clan newsletter"
constexpr TextId kRecipientText{30114026};     // "To:"
constexpr TextId kMessageText{837358};         // "Message:"
constexpr TextId kMaxSymbolsText{30114029};    // "At most 255 characters"
constexpr TextId kEmptyTitleText{1694298};     // "Attention"
constexpr TextId kEmptyMessageText{40511615};  // "Write something first"
constexpr TextId kImpoliteText{44190551};      // "Your letter was not sent: please keep it polite."
constexpr TextId kOkText{40175125};            // "OK"

constexpr int kWindowPriority = std::numeric_limits<int>::min() + 100;
constexpr engine::Color kInkColor{93, 53, 0};
constexpr float kRecipientHeightShare = 0.8f;
constexpr float kTopMargin = 50;

/// The text without its trailing characters beyond the limit.
std::string clipped(const std::string& text, size_t characters) {
    auto end = text.begin();
    for (size_t count = 0; count < characters && end != text.end(); ++count) {
        utf8::unchecked::next(end);
    }
    return std::string(text.begin(), end);
}

size_t characterCount(const std::string& text) {
    return static_cast<size_t>(utf8::unchecked::distance(text.begin(), text.end()));
}

int64_t nowSeconds() {
    return engine::Clock::wallTime();
}

}  // namespace

int32_t NewLetterView::lastSent = 0;

NewLetterView::NewLetterView() {
    schedule(&NewLetterView::checkInterval, 1.0f);
}

NewLetterView::~NewLetterView() {
    onCloseWindow();
    if (editBoxDelegate_) {
        editBoxDelegate_->safeDelete();
    }
}

void NewLetterView::bind(engine::Binder& layout) {
    layout.member("sendLetterButton", sendLetterButton_);
    layout.member("openKeyboardButton", openKeyboardButton_);
    layout.member("inputMessage", inputMessage_);
    layout.member("inputID", inputID_);
    layout.member("existedNick", existedNick_);
    layout.member("newMessageTitle", newMessageTitle_);
    layout.member("recipientTitle", recipientTitle_);
    layout.member("messageTitle", messageTitle_);
    layout.member("maxSymbols", maxSymbols_);
    layout.selector("onSendLetterButtonPress", &NewLetterView::onSendLetterButtonPress);
    layout.selector("onOpenKeyboardButtonPress", &NewLetterView::onOpenKeyboardButtonPress);
}

NewLetterView* NewLetterView::open(int touchPriority, bool clan) {
    auto* view = loadLayout<NewLetterView>("NewLetterView");
    const engine::Size field = view->inputMessage_->contentSize();
    // At the body text's size: seven scaled points drew what a player types too small to read on a small phone.
    view->messageField_ = engine::create<engine::TextField>(field, fonts::kTyped, fonts::kTypedSize);
    view->messageField_->setDelegate(view);
    view->messageField_->setColor(kInkColor);
    view->messageField_->setAnchor({0, 0});
    view->messageField_->setPosition({0, 0});
    view->inputMessage_->addChild(view->messageField_);
    view->setTexts(clan);
    view->showWindow(touchPriority);
    return view;
}

NewLetterView* NewLetterView::createWithId(int64_t userId, int touchPriority) {
    NewLetterView* view = open(touchPriority, false);
    const engine::Size holder = view->inputID_->contentSize();
    auto* box = engine::create<engine::EditBox>(engine::Size{holder.width, kRecipientHeightShare * holder.height},
                                                ContentManager::current().scale9Sprite("white_field.png"));
    // As the message, at the body text's size.
    box->setFont(fonts::kTyped, fonts::kTypedSize);
    box->setFontColor(kInkColor);
    box->setAnchor({0, 0});
    box->setPosition({0, 0});
    box->setPlaceholder("");
    box->setReturnKind(engine::EditBox::ReturnKind::Done);
    box->setTouchPriority(touchPriority);
    view->inputID_->addChild(box);
    view->recipientBox_ = box;
    view->editBoxDelegate_ = stubEditBoxDelegate::createTS(nullptr, box);

    if (userId >= 0) {
        box->setVisible(false);
        box->setTouchEnabled(false);
    }
    // Hidden before the name is asked for: a player already known is answered at once.
    view->existedNick_->setVisible(false);
    // The view is an engine object, so an answer that comes after it closed reaches nobody.
    Client::sharedInstance()->getNickList()->getNick(userId, view, &NewLetterView::fillUserNickForSend);
    view->mode_ = PRIVATE;
    view->checkInterval(0);
    return view;
}

NewLetterView* NewLetterView::createClanBroadcast(int touchPriority) {
    NewLetterView* view = open(touchPriority, true);
    view->existedNick_->setText(Client::sharedInstance()->getMyGuild()->getGuild().guild().realtitle());
    view->mode_ = CLAN;
    view->checkInterval(0);
    return view;
}

void NewLetterView::setTexts(bool clan) {
    sendLetterButton_->setTitleFont(fonts::kLargeShadow);
    sendLetterButton_->setTitle(locString(kSendText));
    newMessageTitle_->setText(locString(clan ? kClanTitleText : kTitleText));
    recipientTitle_->setText(locString(kRecipientText));
    messageTitle_->setText(locString(kMessageText));
    maxSymbols_->setText(locString(kMaxSymbolsText));
}

void NewLetterView::showWindow(int touchPriority) {
    AdvancedWindow* window = AdvancedWindow::createWindow(this, kWindowPriority);
    window_ = window;
    window->setBackgroundTexture("blue_texture_for_window.png", AdvancedWindow::FILL_UNCHANGED);
    // Over a window that stands well out around it, as the mail grown on a tall screen, that window reads as behind it.
    window->darkenBackground();
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.visibleSize();
    // The window stands on its bottom centre; its top keeps clear of the screen's top.
    window->setPosition({visible.width / 2, visible.height - scaled(kTopMargin) - window->contentSize().height});
    director.runningScene()->addChild(window);
    // Over the mail, or another window that it is opened from, whose foot showed below it as if it were the letter's.
    window->coverWindowsShowingAsRim();
    window->getCloseButton()->setTouchPriority(touchPriority);
    window->getCloseButton()->addHandler(this, &NewLetterView::onCloseWindow);
    openKeyboardButton_->setTouchPriority(touchPriority);
    sendLetterButton_->setTouchPriority(touchPriority);

    modalView_ = GraphicUtils::ModalView::create(window, touchPriority + 1);
    modalView_->setOnOut(engine::Invocation(this, &NewLetterView::onCloseWindow));
}

std::string NewLetterView::getMessage() const {
    return messageField_ ? messageField_->text() : std::string();
}

std::string NewLetterView::getUserNick() const {
    return recipientBox_ ? recipientBox_->text() : std::string();
}

void NewLetterView::onOpenKeyboardButtonPress() {
    messageField_->beginEditing();
}

void NewLetterView::fillUserNickForSend(const go::UserInfo& info) {
    if (!recipientBox_) {
        return;
    }
    recipientBox_->setText(info.nick());
    if (!info.nick().empty()) {
        existedNick_->setText(info.nick());
        existedNick_->setVisible(true);
    }
}

void NewLetterView::checkInterval(float) {
    const int64_t elapsed = nowSeconds() - lastSent;
    if (elapsed >= kLockSeconds) {
        unschedule(&NewLetterView::checkInterval);
        sendLetterButton_->setEnabled(true);
        return;
    }
    sendLetterButton_->setEnabled(false);
    sendLetterButton_->setTitle(formatText("%d", static_cast<int>(kLockSeconds - elapsed)),
                                engine::ControlState::Disabled);
}

bool NewLetterView::onTextFieldInsertText(engine::TextField* field, std::string_view) {
    const std::string& text = field->text();
    if (characterCount(text) < kMaxCharacters) {
        return false;
    }
    field->setText(clipped(text, kMaxCharacters));
    return true;
}

void NewLetterView::onSendLetterButtonPress() {
    const std::string message = clipped(getMessage(), kMaxCharacters);
    // A letter is held to the chat's words, as nothing milder is asked of it; the text stays to be mended.
    if (message.empty() || ScoldingFilter().checkString(message)) {
        AlertBoxView::showAlert(AlertBox::PIC_NONE, locString(kEmptyTitleText),
                                locString(message.empty() ? kEmptyMessageText : kImpoliteText), {},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
        return;
    }
    Client* client = Client::sharedInstance();
    const int64_t sender = client->getUser().id();
    if (mode_ == PRIVATE) {
        const std::string nickname = getUserNick();
        // Until the nickname is known, or while the box is empty, there is nobody to send to: the text stays.
        if (nickname.empty()) {
            if (recipientBox_->isVisible()) {
                recipientBox_->beginEditing();
            }
            return;
        }
        client->getPostOffice()->sendLetterToNick(nickname,
                                                  mclient::Letter::createTS(message, sender, -1, "", go::PRIVATE, 0));
    } else if (mode_ == CLAN) {
        go::Letter letter;
        letter.set_id(0);
        letter.set_message(message);
        letter.set_senderid(sender);
        letter.set_recipientid(client->getMyGuild()->getGuild().guild().id());
        letter.set_lettertype(go::GUILD_NEWSLETTER);
        client->getPostOffice()->sendLetterToClan(mclient::Letter::createTS(letter));
    }
    lastSent = static_cast<int32_t>(nowSeconds());
    onCloseWindow();
}

void NewLetterView::onCloseWindow() {
    if (!modalView_) {
        return;
    }
    engine::Ref<NewLetterView> keep = this;
    // A nickname that comes later has no window to fill.
    Client::sharedInstance()->getNickList()->removeListener(this);
    modalView_->resume();
    modalView_.reset();
    if (window_) {
        window_->removeFromParent();
    }
}
