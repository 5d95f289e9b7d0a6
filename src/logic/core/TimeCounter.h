#pragma once

#include <string>

#include "logic/core/Timer.h"

namespace engine {
class Text;
}

/// Writes a countdown into a label as "hh:mm:ss", and stops when it has run out.
class TimeCounter : public TimerListenerInterface {
public:
    /// Without a label the counter has no timer and does nothing.
    static engine::Ref<TimeCounter> create(engine::Text* label, float time);

    /// Counts down from `getTimeRemind`. The counter lives at least until its timer is off.
    void on();
    void onTimeChange(float time) override;

    Timer* getTimer() const { return timer_; }
    float getTimeRemind() const { return timeRemind_; }
    void setTimeRemind(float time) { timeRemind_ = time; }
    const std::string& getPrefixString() const { return prefixString_; }
    void setPrefixString(std::string prefix) { prefixString_ = std::move(prefix); }

private:
    engine::Text* label_ = nullptr;
    engine::Ref<engine::Object> labelObject_;
    engine::Ref<Timer> timer_;
    float timeRemind_ = 0;
    std::string prefixString_;
};
