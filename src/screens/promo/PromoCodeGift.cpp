/*
 * Shows a window with one promo code and a nickname field, and gives the code to the player whose
 * nickname is typed. openWindow() loads the content, fills it through setCode() and puts it in a
 * window. Send does not give the code at once: it asks the nick list for the player's id, and
 * onUserIDRecieved() either issues the gift command and closes the window or marks the nickname as
 * unknown. The enabled state of Send, shared by the text handler and the press handler, keeps one
 * text from being asked about twice.
 */
#include "screens/promo/PromoCodeGift.h"

#include <cmath>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/lookup/NickList.h"
#include "logic/ports/Popups.h"
#include "logic/rules/LocString.h"
#include "screens/promo/PromoGoods.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/stubEditBoxDelegate.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kHeadText{42182696};
constexpr TextId kPlaceholderText{42184666};
constexpr TextId kSendText{837355};
constexpr TextId kNoSuchPlayerText{837361};  // "No player has that name."
constexpr int kWindowPriority = kFirstTouchPriority + 69;
constexpr int kControlPriority = kFirstTouchPriority + 59;
constexpr int kMaxNickLength = 29;
constexpr engine::Color kInkColor{93, 53, 0};
constexpr engine::Color kUnknownColor{255, 0, 0};

}  // namespace

AdvancedWindow* PromoCodeGift::openWindow(int64_t productId, const std::string& code) {
    PromoCodeGift* content = load();
    content->setCode(productId, code);
    AdvancedWindow* window = AdvancedWindow::createWindow(content, kWindowPriority);
    window->getCloseButton()->addHandler(content, &PromoCodeGift::onButtonExitPress);
    window->getCloseButton()->setTouchPriority(kControlPriority);
    promo::showWindow(*window);
    content->window_ = window;
    return window;
}

PromoCodeGift* PromoCodeGift::load() {
    return loadLayout<PromoCodeGift>("PromoCodeGift");
}

// The nick list is given a pointer to this object with each question, so the pointer is withdrawn
// here; a later answer would otherwise reach a destroyed object. The input delegate is null if the
// layout was never loaded.
PromoCodeGift::~PromoCodeGift() {
    Client::sharedInstance()->getNickList()->removeListener(this);
    if (inputDelegate_) {
        inputDelegate_->safeDelete();
    }
}

void PromoCodeGift::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("labelHead", labelHead_);
    layout.member("layerIcon", layerIcon_);
    layout.member("labelName", labelName_);
    layout.member("labelCode", labelCode_);
    layout.member("layerReceiver", layerReceiver_);
    layout.member("buttonSend", buttonSend_);
    layout.selector("onButtonSendPress", &PromoCodeGift::onButtonSendPress);
}

void PromoCodeGift::onLayoutLoaded() {
    labelHead_->setText(locString(kHeadText));
    labelName_->setText("");
    labelCode_->setText("");

    input_ = promo::addInput(*layerReceiver_, kPlaceholderText, kControlPriority, kMaxNickLength);
    inputDelegate_ = stubEditBoxDelegate::createTS(this, input_);

    buttonSend_->setTouchPriority(kControlPriority);
    buttonSend_->setTitleFont(fonts::kLargeShadow);
    buttonSend_->setTitle(locString(kSendText));
    // The field starts empty, and editBoxTextChanged() enables the button once there is text.
    buttonSend_->setEnabled(false);
}

void PromoCodeGift::setCode(int64_t productId, const std::string& code) {
    code_ = code;
    labelName_->setText(promo::productTitle(productId));
    promo::showProductPicture(productId, *layerIcon_);
    labelCode_->setText(code);
}

// Any edit takes back the red of an unknown nickname and allows a new question, even while an
// earlier one is still open.
void PromoCodeGift::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    input_->setFontColor(kInkColor);
    buttonSend_->setEnabled(!text.empty());
}

void PromoCodeGift::onButtonSendPress() {
    if (!buttonSend_->isEnabled()) {
        return;
    }
    // Stays disabled until the text changes, so repeated presses send a single question.
    buttonSend_->setEnabled(false);
    Client::sharedInstance()->getNickList()->getId(input_->text(), this, &PromoCodeGift::onUserIDRecieved);
}

void PromoCodeGift::onUserIDRecieved(int64_t id, const std::string& nick) {
    std::string typed = input_->text();
    std::string answered = nick;
    StringUtils::toLowerCase(typed);
    StringUtils::toLowerCase(answered);
    // The field may have been edited since the question was sent, so an answer for another
    // nickname is dropped. Case does not count: "Anna" in the field matches an answer for "anna".
    if (typed != answered) {
        return;
    }
    if (id == NickList::kUnknownId) {
        // The red nick alone leaves a player who presses the greyed Send again without a reason.
        input_->setFontColor(kUnknownColor);
        Popups::get().showMessage(locString(kNoSuchPlayerText), kUnknownColor);
        return;
    }
    // The window closes straight after the command is issued, without waiting for its outcome.
    gameCommand::GiftPromoCode::create(code_, id)->execute(false);
    onButtonExitPress();
}

void PromoCodeGift::onButtonExitPress() {
    Client::sharedInstance()->getNickList()->removeListener(this);
    if (const engine::Ref<AdvancedWindow> window = window_.lock()) {
        window->removeFromParent();
    }
    window_ = nullptr;
}
