/*
 * Keeps a menu's buttons in a map by index and stacks the visible ones over a background cut to
 * their height. Callers reset the buttons, show and wire those they need, and then call
 * updateView, since showing a button moves nothing by itself.
 */
#include "screens/clan/ClanEditMenu.h"

#include <cmath>

#include "engine/control/Button.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kButtonPriority = kFirstTouchPriority + 69;
constexpr float kGap = 5;

}  // namespace

void ClanEditMenu::bind(engine::Binder& layout) {
    layout.member("backGround", backGround_);
    layout.member("button1", buttons_[1]);
    layout.member("button2", buttons_[2]);
}

void ClanEditMenu::onLayoutLoaded() {
    for (const auto& [index, button] : buttons_) {
        if (button) {
            button->setTouchPriority(kButtonPriority);
        }
    }
}

engine::Button* ClanEditMenu::getButtonByIndex(int index) {
    // The lookup leaves a null entry for an unknown index, which is why the loops here test each
    // button.
    return buttons_[index];
}

void ClanEditMenu::resetClickHandlers() {
    for (const auto& [index, button] : buttons_) {
        if (button) {
            button->removeAllHandlers(engine::Control::kTouchUpInside);
            button->setVisible(false);
            button->setEnabled(true);
        }
    }
}

void ClanEditMenu::updateView() {
    const float gap = std::trunc(scaled(kGap));
    // With a gap of 5 and two visible buttons 40 high, they stand at 10 and 55, and the background
    // is 105 high.
    float y = 2 * gap;
    for (const auto& [index, button] : buttons_) {
        if (!button || !button->isVisible()) {
            continue;
        }
        button->setPosition({button->position().x, y});
        y = std::trunc(y + gap + button->contentSize().height);
    }
    backGround_->setContentSize({backGround_->contentSize().width, y + gap});
    setContentSize(backGround_->contentSize());
}
