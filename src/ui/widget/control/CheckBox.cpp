/*
 * Keeps a ticked state and shows it as the background of a button. A press runs through
 * `setChecked`, just as a change from code does, so the callback hears of both. The layout must be
 * loaded before the state or the title is set.
 */
#include "ui/widget/control/CheckBox.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"

void CheckBox::bind(engine::Binder& layout) {
    layout.member("checkLabel", checkLabel_);
    layout.member("checkButton", checkButton_);
    layout.member("buttonFullSize", buttonFullSize_);
    layout.selector("onCheckButtonPress", &CheckBox::onCheckButtonPress);
}

void CheckBox::onLayoutLoaded() {
    setFullSizeButtonEnabled(false);
    // Draws the initial state, and also runs a callback that is already set by then.
    setChecked(checked_);
}

void CheckBox::setChecked(bool checked) {
    checked_ = checked;
    const auto picture = [](bool ticked) {
        return ContentManager::current().spriteFrame(ticked ? "flag_active.png" : "flag_disable.png");
    };
    checkButton_->setBackgroundFrame(picture(checked));
    // While pressed, the button previews the state that the press leads to: an unticked box shows
    // `flag_active.png`.
    checkButton_->setBackgroundFrame(picture(!checked), engine::ControlState::Highlighted);
    // The handler may replace itself.
    engine::Invocation(stateChanged_).invoke(this);
}

void CheckBox::setLabelTitle(const std::string& title) {
    checkLabel_->setText(title);
    // The label is measured after it has its new text: at x 40 with a width of 100, the control
    // becomes 140 wide.
    setContentSize({checkLabel_->position().x + checkLabel_->contentSize().width, contentSize().height});
    buttonFullSize_->setPreferredSize(contentSize());
}

void CheckBox::setFullSizeButtonEnabled(bool enabled) {
    buttonFullSize_->setTouchEnabled(enabled);
}

void CheckBox::setTouchPriority(int priority) {
    checkButton_->setTouchPriority(priority);
    buttonFullSize_->setTouchPriority(priority);
}
