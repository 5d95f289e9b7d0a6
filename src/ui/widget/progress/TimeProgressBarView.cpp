/*
 * Drives a progress bar from its own Timer. create loads the layout and stores the times, on
 * registers the listener and starts the timer, and the proxy passes each change to onTimeChange,
 * which sets the fill and the label. initTimer has to come before on, because it makes the
 * listener.
 */
#include "ui/widget/progress/TimeProgressBarView.h"

#include <algorithm>

#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "ui/layout/LayoutHelper.h"

namespace {

using enum ProcessBar::FillTypes;

// The fill starts at a twentieth of the frame, so a bar that has just begun is not empty.
constexpr float kSmallestShare = 0.05f;

struct Look {
    const char* icon;
    ProcessBar::FillTypes fill;
};

/// By `Actions`.
constexpr Look kLooks[] = {
    {"gradusnik_icon_attak.png", Green},    {"gradusnik_icon_defence.png", Green},
    {"gradusnik_icon_hire.png", Violet},    {"gradusnik_icon_hourglass.png", Blue},
    {"gradusnik_icon_improve.png", Yellow}, {"gradusnik_icon_movement.png", SecondBlue},
    {"gradusnik_icon_destroy.png", Red},    {"gradusnik_icon_repair.png", Yellow},
    {"gradusnik_icon_return.png", Green},   {"gradusnik_icon_science.png", Blue},
};

}  // namespace

/// Listens in the bar's place, so that the timer does not hold the bar.
class TimeProgressBarView::TimeProgressBarViewProtocol : public TimerListenerInterface {
public:
    explicit TimeProgressBarViewProtocol(TimeProgressBarView* bar) : bar_(bar) {}

    void onTimeChange(float time) override {
        // The weak reference reads as null once the bar is gone, and a late call from the timer
        // then does nothing.
        if (bar_) {
            bar_->onTimeChange(time);
        }
    }

private:
    engine::Weak<TimeProgressBarView> bar_;
};

TimeProgressBarView* TimeProgressBarView::create(float totalSeconds, float startSeconds) {
    auto* bar = loadLayout<TimeProgressBarView>("timeProgressBar");
    if (bar) {
        bar->initTimer(totalSeconds, startSeconds);
    }
    return bar;
}

void TimeProgressBarView::bind(engine::Binder& layout) {
    ProcessBar::bind(layout);
    layout.member("label", label_);
}

void TimeProgressBarView::initTimer(float totalSeconds, float startSeconds) {
    totalTime_ = totalSeconds;
    startTime_ = startSeconds;
    // A second initTimer changes the times but keeps the one proxy.
    if (!listener_) {
        listener_ = engine::makeRef<TimeProgressBarViewProtocol>(this);
    }
}

void TimeProgressBarView::on() {
    timer_->addListener(listener_);
    timer_->setTime(startTime_);
    label_->setText(" ");
    // A timer without listeners could never be switched off again.
    if (listener_ && startTime_ >= 0) {
        timer_->on();
    }
}

void TimeProgressBarView::setAction(Actions action) {
    // As an unsigned number a negative value becomes huge, so the single comparison below rejects
    // both ends of the range.
    const auto index = static_cast<size_t>(action);
    if (index >= std::size(kLooks)) {
        return;
    }
    setSprite(kLooks[index].icon);
    setFill(kLooks[index].fill);
}

void TimeProgressBarView::onTimeChange(float time) {
    if (time < 0) {
        return timer_->off();
    }
    // With 120 seconds in all and 30 left the share is 0.75. A total of zero or less counts as
    // full, which also avoids the division.
    const float share = totalTime_ > 0 ? 1 - time / totalTime_ : 1;
    // Taking the larger of the new and the present width means the bar does not move back, even if
    // the time is set higher.
    setFillWidth(std::max(frameWidth() * std::max(share, kSmallestShare), fillWidth()));
    label_->setText(GraphicUtils::makeTimeFormatString(truncatedTo<int64_t>(time), false, 2, false));
}
