/*
 * Shows one resource and lets its number run to a new value. amount_ is the goal, shown_ the point
 * the run has reached and speed_ its rate; amountUpdate starts a run, update moves it on, and
 * setValue feeds the label and the add button.
 */
#include "screens/hud/ResourceBar.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"

namespace {

constexpr float kRunSeconds = 0.5f;

}  // namespace

void ResourceBar::bind(engine::Binder& layout) {
    layout.member("amountLabel", amountLabel_);
    layout.member("resourceSprite", resourceSprite_);
    layout.member("addButton", addButton_);
    layout.member("layerButton", layerButton_);
}

void ResourceBar::setAmount(int64_t amount) {
    amount_ = isLessMax(amount) ? amount : maximum_;
    setValue(amount_, false);
}

void ResourceBar::amountUpdate(int64_t amount) {
    if (amount == amount_) {
        return;
    }
    // A run under way goes on from where it is. From 100 to 200 the speed is 200; a new goal of
    // 400 at 150 makes it 500.
    if (speed_ == 0) {
        shown_ = static_cast<double>(amount_);
    }
    amount_ = amount;
    speed_ = static_cast<float>(static_cast<double>(amount) - shown_) / kRunSeconds;
    setValue(truncatedTo<int64_t>(shown_), false);
}

void ResourceBar::update(float seconds) {
    // Comes before the early return, so that the last text of a finished run still reaches the
    // label.
    if (!pendingText_.empty()) {
        amountLabel_->setText(std::exchange(pendingText_, {}));
    }
    if (speed_ == 0 && truncatedTo<int64_t>(shown_) == amount_) {
        return;
    }
    const auto goal = static_cast<double>(amount_);
    shown_ += speed_ * seconds;
    // The product is positive once the goal is passed in either direction: 203 rising to 200, or
    // 97 falling to 100.
    if (speed_ == 0 || (shown_ - goal) * speed_ > 0) {
        shown_ = goal;
        speed_ = 0;
    }
    setValue(truncatedTo<int64_t>(shown_), true);
}

void ResourceBar::setValue(int64_t value, bool deferred) {
    value = std::max<int64_t>(value, 0);
    showAddButton(value);
    const std::string text = GraphicUtils::makeMoneyFormatString(value);
    if (deferred) {
        pendingText_ = text;
    } else {
        amountLabel_->setText(text);
    }
}

void ResourceBar::setMaxAmount(int64_t maximum) {
    maximum_ = maximum;
    showAddButton(amount_);
}

void ResourceBar::showAddButton(int64_t value) {
    if (automaticAddButton_) {
        addButton_->setVisible(isLessMax(value));
    }
}

void ResourceBar::setVisibleAddButton(bool visible) {
    // Nothing here sets this back, so the caller decides from now on.
    automaticAddButton_ = false;
    addButton_->setVisible(visible);
}

void ResourceBar::setLabelColor(engine::Color color) {
    amountLabel_->setColor(color);
}

void ResourceBar::setButtonTag(int tag) {
    addButton_->setTag(tag);
    layerButton_->setTag(tag);
}

void ResourceBar::addTargetWithActionForControlEvents(const engine::EventHandler& handler, int events) {
    addButton_->addHandler(handler, events);
    layerButton_->addHandler(handler, events);
}
