#include "engine/action/Action.h"

namespace engine {

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

void IntervalAction::step(float seconds) {
    // Frame times do not add up exactly, and must not cost an action an extra frame.
    constexpr float kRounding = 1e-5f;
    elapsed_ += seconds;
    done_ = elapsed_ >= duration_ - kRounding;
    update(done_ ? 1 : elapsed_ / duration_);
}

}  // namespace engine
