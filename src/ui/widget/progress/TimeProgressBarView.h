#pragma once

#include "logic/core/Timer.h"
#include "ui/widget/progress/ProcessBar.h"

namespace engine {
class SystemLabel;
}

/// A bar that counts down by itself, frame by frame, from `on` until its time has run out. Times are in seconds.
class TimeProgressBarView : public ProcessBar {
public:
    enum class Actions { Attack, Defence, Hire, Wait, Improve, Move, Destroy, Repair, Return, Science };

    static TimeProgressBarView* create(float totalSeconds, float startSeconds);

    ~TimeProgressBarView() override { timer_->off(); }

    /// `startSeconds` is the time that is left when the bar is switched on.
    void initTimer(float totalSeconds, float startSeconds);
    void on();
    void setAction(Actions action);
    Timer* getTimer() const { return timer_; }

private:
    class TimeProgressBarViewProtocol;

    void bind(engine::Binder& layout) override;
    void onTimeChange(float time);

    engine::SystemLabel* label_ = nullptr;
    float totalTime_ = 0;
    float startTime_ = 0;
    engine::Ref<Timer> timer_ = engine::makeRef<Timer>();
    engine::Ref<TimerListenerInterface> listener_;
};
