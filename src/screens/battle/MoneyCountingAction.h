#pragma once

#include <cstdint>
#include <string>

#include "engine/action/Action.h"

/// Makes a label count a money amount from one value to another, each value written in groups of three digits.
/// Run it after stopping the label's other actions, so that one counter runs on a label at a time.
class MoneyCountingAction : public engine::IntervalAction {
public:
    /// Autoreleased.
    static MoneyCountingAction* create(float duration, int64_t from, int64_t to);

    MoneyCountingAction(float duration, int64_t from, int64_t to);

    void start(engine::Node* target) override;
    void update(float progress) override;

private:
    std::string pendingText_;
    bool hasPendingText_ = true;
    int64_t end_;
    int64_t start_;
    int64_t current_;
    float rate_;
};
