/*
 * Lays out a head text, an hourglass and a time in one row and, for a deadline, rewrites the time
 * as the clock steps. setTime decides whether the layer listens to the ProcessCenter; onServerTime
 * then chooses between time and stub and may fire the callback. The setters for the head text and
 * the fonts end in updateView, which places the parts again.
 */
#include "ui/widget/progress/TimeLayer.h"

#include <utility>

#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kTimeLeftText{159345};

std::string durationText(int64_t milliseconds) {
    return GraphicUtils::makeTimeFormatString(milliseconds, true, 2, false);
}

}  // namespace

TimeLayer* TimeLayer::Load() {
    return loadLayout<TimeLayer>("TimeLayer");
}

void TimeLayer::bind(engine::Binder& layout) {
    layout.member("labelRemainHead", headLabel_);
    layout.member("labelRemainTime", timeLabel_);
    layout.member("stubLabel", stubLabel_);
    layout.member("spriteHourglass", hourglass_);
}

void TimeLayer::onLayoutLoaded() {
    headLabel_->setText(locString(kTimeLeftText));
    stubLabel_->setVisible(false);
    stubLabel_->setText("...");
}

void TimeLayer::setTime(int64_t timeMs, TimeType type) {
    time_ = timeMs;
    ProcessCenter* clock = Client::sharedInstance()->getProcessCenter();
    // Leaving the clock first keeps a repeated call from registering twice, and ends an earlier
    // countdown when the new time is a duration.
    clock->removeListner(this);
    if (type == TimeType::Deadline) {
        clock->addListner(this, ProcessCenter::EVERY_UPDATE);
    }
    if (type == TimeType::Duration || type == TimeType::DurationInPlace) {
        timeLabel_->setText(durationText(timeMs));
    }
    if (type == TimeType::Deadline || type == TimeType::Duration) {
        updateView();
    }
}

void TimeLayer::setFuncTime(std::function<void()> callback, int64_t thresholdMs) {
    callback_ = std::move(callback);
    callbackThreshold_ = thresholdMs;
}

void TimeLayer::onServerTime(int64_t) {
    // The difference saturates, so a deadline at the far end of the 64-bit range does not wrap
    // round and look as if it had passed.
    const int64_t left = saturatedDifference(time_, ProcessCenter::now());
    if (left <= 0) {
        if (stubLabel_->text().empty()) {
            showTime("0");
        } else {
            showStub(true);
        }
        // A callback that has not fired by now is not called for this deadline; it stays set.
        return;
    }
    showTime(durationText(left));
    showStub(false);
    // With a threshold of 5000, 5200 ms left does nothing and 4900 fires. The member is emptied
    // before the call, so the callback may itself set a new one through setFuncTime.
    if (callback_ && left <= callbackThreshold_) {
        std::exchange(callback_, nullptr)();
    }
}

void TimeLayer::showTime(const std::string& text) {
    if (timeLabel_->text() == text) {
        return;
    }
    timeLabel_->setText(text);
    // Mends a countdown measured before its time was written, or while it was shorter: its parts would pass the
    // layer's width, off its plate and off its centre.
    updateView();
}

void TimeLayer::showStub(bool shown) {
    stubLabel_->setVisible(shown);
    headLabel_->setVisible(!shown);
    timeLabel_->setVisible(!shown);
    hourglass_->setVisible(!shown);
}

void TimeLayer::setLabel(const std::string& text) {
    headLabel_->setText(text);
    updateView();
}

void TimeLayer::setStubLabel(const std::string& text) {
    stubLabel_->setText(text);
}

void TimeLayer::setFontColor(engine::Color color, bool headOnly) {
    headLabel_->setColor(color);
    if (!headOnly) {
        timeLabel_->setColor(color);
    }
    updateView();
}

void TimeLayer::setFntFile(const std::string& font) {
    setFntFileHead(font);
    setFntFileTime(font);
}

void TimeLayer::setFntFileHead(const std::string& font) {
    headLabel_->setFont(font);
    updateView();
}

void TimeLayer::setFntFileTime(const std::string& font) {
    timeLabel_->setFont(font);
    updateView();
}

void TimeLayer::setAlignment(engine::TextAlign alignment) {
    using enum engine::TextAlign;
    setIgnoresAnchor(false);
    setAnchor({alignment == Left ? 0 : alignment == Right ? 1 : 0.5f, 0.5f});
    stubLabel_->setAnchor(anchor());
}

void TimeLayer::updateView() {
    // The order matters: the hourglass stands after the head, the time after the hourglass, and
    // the layer's width ends with the time. The stub comes last because it needs that width: at
    // 200 wide and an anchor of 0.5 it lies at 100.
    hourglass_->setPositionX(headLabel_->contentSize().width + scaled(4));
    timeLabel_->setPositionX(hourglass_->position().x + scaled(12));
    setContentSize({timeLabel_->position().x + timeLabel_->contentSize().width, contentSize().height});
    stubLabel_->setPositionX(contentSize().width * stubLabel_->anchor().x);
}
