/*
 * Fills the HUD's buttons from their layouts and drives their counters, countdowns and alerts. The
 * bind of a button calls ButtonHud::bind first, which ties the layout's selector to pressSignal,
 * so an owner learns of a press through that signal. The onLayoutLoaded methods then set a first
 * state and use the members that bind named. EventButtonHud and ShieldIcon pass a finish time to
 * their TimerHud and read the time left back from it.
 */
#include "screens/hud/HudButtons.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/chat/ChatModel.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/badge/CountIndicator.h"

using engine::ControlState;

namespace {

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kFadedOpacity = 90;

}  // namespace

TimerHud* TimerHud::load() {
    return loadLayout<TimerHud>("TimerHud");
}

void TimerHud::bind(engine::Binder& layout) {
    layout.member("timeLabel", timeLabel_);
}

// The time left is asked for at each call and no count is kept here, so a changed finish time
// shows at the next update.
void TimerHud::update() {
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(getLeftTime(), true, 2, false));
}

void TimerHud::finish() {
    // The label is emptied before the signal goes out, so a slot such as EventButtonHud::stopTimer
    // already finds the timer blank.
    timeLabel_->setText("");
    finishSignal.emit();
}

ActionButtonHud* ActionButtonHud::load() {
    return loadLayout<ActionButtonHud>("ActionButtonHud");
}

void ActionButtonHud::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("actionSprite", actionSprite_);
    layout.member("actionButton", actionButton_);
}

void ActionButtonHud::setButtonStyle(ActionType style) {
    // Indexed by ActionType, so the order must follow the enum: MAP is 1 and picks
    // icon_big_map.png, on the right-hand ground that TOWN shares.
    constexpr const char* kIcons[] = {"icon_big_attack.png", "icon_big_map.png", "icon_town_big.png"};
    const std::string ground = style == ATTACK ? "btn_left_bottom" : "btn_right_bottom";
    setButtonFrame(ground + "_normal.png", ControlState::Normal);
    // The disabled state borrows the normal picture, so disabling the button does not change its
    // background.
    setButtonFrame(ground + "_normal.png", ControlState::Disabled);
    setButtonFrame(ground + "_over.png", ControlState::Highlighted);
    setSpriteFrame(ContentManager::current().spriteFrame(kIcons[style]));
}

void ActionButtonHud::setButtonFrame(const std::string& name, ControlState state) {
    // A name without a frame leaves the background of that state as it was.
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrame(name)) {
        actionButton_->setBackgroundFrame(frame, state);
    }
}

EventButtonHud* EventButtonHud::load() {
    return loadLayout<EventButtonHud>("EventButtonHud");
}

void EventButtonHud::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("timerHud", timerHud_);
    layout.member("eventSprite", eventSprite_);
    layout.member("discountSprite", discountSprite_);
    layout.member("notificationCounter", notificationCounter_);
}

void EventButtonHud::onLayoutLoaded() {
    setCount(0);
    timerHud_->setVisible(false);
    notificationCounter_->setBackgroundType(CountIndicator::BackgroundType::Green);
}

void EventButtonHud::setCount(int count) {
    notificationCounter_->setCount(count);
}

void EventButtonHud::startTimer(int64_t finishMs) {
    // The connection serves one countdown: stopTimer removes it, whether the end of the timer or
    // an owner calls it.
    timerHud_->finishSignal.connect(this, &EventButtonHud::stopTimer);
    timerHud_->setFinishTime(finishMs);
    timerHud_->setVisible(true);
    timerHud_->start();
}

void EventButtonHud::stopTimer() {
    timerHud_->finishSignal.disconnect(this, &EventButtonHud::stopTimer);
    timerHud_->setVisible(false);
}

void EventButtonHud::updateByTime(int64_t finishMs) {
    timerHud_->setFinishTime(finishMs);
    // Must follow setFinishTime, because getLeftTime asks the same timer. At zero or below only
    // the timer is hidden; hiding the button is left to its owner.
    const bool running = getLeftTime() > 0;
    timerHud_->setVisible(running);
    // A button that its owner hid while nothing was left comes back with the next countdown.
    if (running) {
        setVisible(true);
    }
}

void EventButtonHud::addNodeToSprite(engine::Node* node) {
    if (node) {
        // The node becomes a child of the sprite, so the centre is given in the sprite's own
        // coordinates.
        node->setPosition(eventSprite_->contentSize().center());
        eventSprite_->addChild(node);
    }
}

SquareButtonHud* SquareButtonHud::load() {
    return loadLayout<SquareButtonHud>("SquareButtonHud");
}

void SquareButtonHud::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("hudSprite", hudSprite_);
    layout.member("progressLayer", progressLayer_);
    layout.member("progressLabel", progressLabel_);
    layout.member("discountSprite", discountSprite_);
    layout.member("notificationCounter", notificationCounter_);
}

void SquareButtonHud::onLayoutLoaded() {
    setCount(0, 0);
    notificationCounter_->setBackgroundType(CountIndicator::BackgroundType::Green);
}

// The sign of value picks the look: (2, 5) hides the badge and shows "2/5", while (3, 0) shows the
// badge with 3 and hides the progress layer.
void SquareButtonHud::setCount(int count, int value) {
    notificationCounter_->setCount(count);
    notificationCounter_->setVisible(value <= 0);
    progressLayer_->setVisible(value > 0);
    progressLabel_->setText(std::to_string(count) + "/" + std::to_string(value));
}

void SquareButtonHud::showAlert(bool shown) {
    // Ending an alert resets the button to an empty badge, which also drops a progress such as
    // "2/5"; the caller has to set the count again.
    shown ? notificationCounter_->showAlert() : setCount(0, 0);
}

bool SquareButtonHud::isAlert() const {
    return notificationCounter_->isAlert();
}

SettingButtonHud* SettingButtonHud::load() {
    return loadLayout<SettingButtonHud>("SettingButtonHud");
}

void SettingButtonHud::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("settingButton", settingButton_);
    layout.member("settingSprite", settingSprite_);
    layout.member("notificationSprite", notificationSprite_);
}

void SettingButtonHud::setTouchPriority(int priority) {
    Layer::setTouchPriority(priority);
    // The check lets a priority be set before bind has filled the button.
    if (settingButton_) {
        settingButton_->setTouchPriority(priority);
    }
}

void SettingButtonHud::setEnabled(bool enabled) {
    // The button and its picture get the same opacity by separate calls; 90 of 255 is about 35
    // percent.
    const uint8_t opacity = enabled ? kOpaque : kFadedOpacity;
    settingButton_->setEnabled(enabled);
    settingButton_->setOpacity(opacity);
    settingSprite_->setOpacity(opacity);
}

void ChatButton::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("countIndicator", countIndicator_);
}

void ChatButton::onLayoutLoaded() {
    countIndicator_->setBackgroundType(CountIndicator::BackgroundType::Green);
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, 0);
}

// The time is not used: the call is only a tick on which the counters are read again. With 2
// private, 0 local and 5 clan messages the badge gets 7.
void ChatButton::onServerTime(int64_t) {
    const ChatModel& chat = *Client::sharedInstance()->getChatModel();
    countIndicator_->setCount(chat.getPrivateCounter() + chat.getLocalCounter() + chat.getClanCounter());
}

void ShieldIcon::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("timerHud", timerHud_);
    layout.member("shieldInActive", shieldInActive_);
}

void ShieldIcon::updateByTime(int64_t finishMs) {
    timerHud_->setFinishTime(finishMs);
    // The state is derived from the time left, so a finish time already past turns the active look
    // off.
    setShieldState(timerHud_->getLeftTime() > 0);
}
