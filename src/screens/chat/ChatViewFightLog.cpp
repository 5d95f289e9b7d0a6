/*
 * Builds two inline pieces of a chat message from layouts: a link that opens a fight's replay and
 * a marker for army help. For each, the factory loads the layout, the binding ties its named parts
 * and press handler to the object, and a first setup does what needs no message data. The caller
 * then hands over the data, which is stored and used to fit the node's width to its content. A
 * press later works from those stored values alone.
 */
#include "screens/chat/ChatViewFightLog.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ClanCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

// Its own text: the one that the alerts share says "Come back in %s."
constexpr TextId kFightText{40310208};
constexpr TextId kHelpText{42094721};
constexpr TextId kOwnRequestTitle{1694298};
constexpr TextId kOwnRequestText{42095370};
constexpr TextId kOkText{40175125};
// Shared by the replay link and the help button, so a change here moves both in the touch order.
constexpr int kLinkPriority = kFirstTouchPriority + 89;
constexpr float kHelpButtonWidthFactor = 1.5f;

}  // namespace

ChatViewFightLog* ChatViewFightLog::LOAD() {
    return loadLayout<ChatViewFightLog>("ChatViewFightLog");
}

// The emptiness test is needed because all_of is true for an empty range. "120345" passes; "",
// "-5" and "12a" don't. Comparing with '0' and '9' also keeps bytes of non-Latin text out,
// whatever the sign of char.
bool ChatViewFightLog::isValidFightId(const std::string& fightId) {
    return !fightId.empty() && std::all_of(fightId.begin(), fightId.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void ChatViewFightLog::bind(engine::Binder& layout) {
    layout.member("labelLog", labelLog_);
    layout.member("reButton", reButton_);
    layout.selector("onReButtonPress", &ChatViewFightLog::onReButtonPress);
}

void ChatViewFightLog::onLayoutLoaded() {
    reButton_->setTouchPriority(kLinkPriority);
}

void ChatViewFightLog::setFightData(const std::string& fightId, const std::string& side) {
    fightId_ = fightId;
    side_ = side;
    labelLog_->setText(formatText(locString(kFightText), fightId));
    // Read only after the text is set, since the width depends on it. A label 120 wide gives a
    // button and a node 120 wide, with the button's position at x = 60.
    const float width = labelLog_->contentSize().width;
    reButton_->setPreferredSize({width, reButton_->contentSize().height});
    reButton_->setPosition({width / 2, reButton_->position().y});
    setContentSize({width, contentSize().height});
    // A tag with any other id than digits opens nothing (see below), so it offers no link to press.
    reButton_->setEnabled(isValidFightId(fightId));
}

void ChatViewFightLog::setFontPrefs(engine::Color color) {
    labelLog_->setColor(color);
}

void ChatViewFightLog::onReButtonPress() {
    // Anyone can write a fight tag: only an id of digits may go into the log's download address.
    if (!isValidFightId(fightId_)) {
        return;
    }
    ArmyResultAnimationView::loadWithFtId(fightId_, side_, {}, {});
}

ChatViewHelp* ChatViewHelp::load() {
    return loadLayout<ChatViewHelp>("ChatViewHelp");
}

void ChatViewHelp::bind(engine::Binder& layout) {
    layout.member("label", label_);
    layout.member("button", button_);
    layout.member("spriteIcon", spriteIcon_);
    layout.selector("onButtonPress", &ChatViewHelp::onButtonPress);
}

void ChatViewHelp::onLayoutLoaded() {
    button_->setTouchPriority(kLinkPriority);
    label_->setText(locString(kHelpText));
    // Needs the label's text in place first. An icon of 40 and a label of 60 give a button 150
    // wide; loadDetails later moves the button but keeps this width.
    const float width = (spriteIcon_->contentSize().width + label_->contentSize().width) * kHelpButtonWidthFactor;
    button_->setPreferredSize({width, button_->contentSize().height});
}

void ChatViewHelp::setData(int64_t userId, int armyId, int status) {
    LOG_WARNING("ChatViewHelp::setData '%lld':'%d' %d", static_cast<long long>(userId), armyId, status);
    userId_ = userId;
    armyId_ = armyId;
    status_ = status;
    loadDetails();
}

void ChatViewHelp::loadDetails() {
    const char* picture = status_ == kRequested  ? "icon_chat_gain_request.png"
                          : status_ == kObtained ? "icon_chat_gain_obtainment.png"
                                                 : nullptr;
    // A status other than the two known ones, such as the initial -1, leaves the icon, label, size
    // and button as they were.
    if (!picture) {
        return;
    }
    // Without a frame the sprite keeps its present picture, and the layout below is measured from
    // that.
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrame(picture)) {
        spriteIcon_->setFrame(frame);
    }
    spriteIcon_->setScale(1);
    const float iconWidth = spriteIcon_->contentSize().width * spriteIcon_->scaleX();
    const bool requested = status_ == kRequested;
    label_->setVisible(requested);
    if (requested) {
        label_->setPosition({spriteIcon_->position().x + spriteIcon_->contentSize().width, label_->position().y});
    }
    // With an icon of 30 and a label of 70, a request is 100 wide and an obtained help, whose
    // label is hidden, 30.
    setContentSize({requested ? iconWidth + label_->contentSize().width : iconWidth, contentSize().height});
    button_->setPosition({contentSize().width / 2, button_->position().y});
    // Only a request takes touches; obtained help is just a picture.
    button_->setTouchEnabled(requested);
}

void ChatViewHelp::onButtonPress() {
    LOG_WARNING("ChatViewHelp::onButtonPress status=%d", status_);
    // Players can't help themselves: a press on one's own request shows an alert and sends no
    // command.
    if (userId_ == Client::sharedInstance()->getUser().id()) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kOwnRequestTitle), locString(kOwnRequestText), {},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
        return;
    }
    // The chat window hears the reply.
    gameCommand::GuildSendArmyHelp::create(armyId_, userId_)->execute(false);
}
