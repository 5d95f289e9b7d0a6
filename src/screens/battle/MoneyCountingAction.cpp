/*
 * Counts a label's money text from one amount to another. The constructor fixes the rate per
 * second, and each update turns the progress into an amount and writes it, after the start text
 * that was prepared at construction.
 */
#include "screens/battle/MoneyCountingAction.h"

#include "engine/text/Label.h"
#include "logic/core/Formats.h"

MoneyCountingAction* MoneyCountingAction::create(float duration, int64_t from, int64_t to) {
    return engine::create<MoneyCountingAction>(duration, from, to);
}

MoneyCountingAction::MoneyCountingAction(float duration, int64_t from, int64_t to)
    : engine::IntervalAction(duration),
      pendingText_(GraphicUtils::makeMoneyFormatString(from)),
      end_(to),
      start_(from),
      current_(from),
      // With no length the first update writes the end value.
      rate_(this->duration() > 0 ? static_cast<float>(to - from) / this->duration() : static_cast<float>(to - from)) {}

void MoneyCountingAction::start(engine::Node* target) {
    engine::IntervalAction::start(target);
    current_ = start_;
}

void MoneyCountingAction::update(float progress) {
    auto* label = dynamic_cast<engine::Label*>(target());
    if (label == nullptr) {
        return;
    }
    if (hasPendingText_) {
        label->setText(pendingText_);
        hasPendingText_ = false;
    }
    // Zero means equal ends or a finished count, so nothing more is written.
    if (rate_ == 0) {
        return;
    }
    // From 100 to 300 in 2 seconds the rate is 100, and progress 0.5 gives 200.
    current_ = static_cast<int64_t>(static_cast<float>(start_) + rate_ * (progress * duration()));
    if ((rate_ > 0 && current_ > end_) || (rate_ < 0 && current_ < end_) || progress >= 1) {
        current_ = end_;
        rate_ = 0;
    }
    label->setText(GraphicUtils::makeMoneyFormatString(current_));
}
