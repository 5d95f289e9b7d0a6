/*
 * Shows health as a bar with a label, and below that logic a captioned countdown driven by
 * LeftTimeListener. The base calls for a new time text through update and for the end state
 * through finish, which then tells the outside through finishSignal.
 */
#include "ui/widget/popup/InvaderHealth.h"

#include <algorithm>

#include "engine/input/ColorLayer.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kHealthText{43561674};
constexpr TextId kRunningText{43562932};
constexpr TextId kFinishedText{43567867};
constexpr TextId kLifeTimeText{43603945};
constexpr TextId kClaimTimeText{43603944};

}  // namespace

InvaderHealth* InvaderHealth::load() {
    return loadLayout<InvaderHealth>("InvaderHealth");
}

void InvaderHealth::bind(engine::Binder& layout) {
    layout.member("invasionLeftHelthLabel", healthCaption_);
    layout.member("invasionProgressHelthLayer", bar_);
    layout.member("invasionProgressHelthLabel", healthLabel_);
    layout.member("invasionTimeLabel", timeCaption_);
    layout.member("invasionLeftTimeLabel", timeLabel_);
}

void InvaderHealth::onLayoutLoaded() {
    // The layout's width stands for full health, and must be read before setHealth first shrinks
    // the bar.
    fullBarWidth_ = bar_->contentSize().width;
    healthCaption_->setText(locString(kHealthText));
    timeCaption_->setText(locString(kRunningText));
}

void InvaderHealth::setHealth(int64_t value, int64_t maximum) {
    // 150 of 100 fills the bar and reads 150%; 1 of 3 reads 33%, as the fraction is dropped. A
    // maximum of 0 gives 0% without dividing.
    const float share = maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0;
    // Healing past the maximum is told by the label; the bar stays inside its frame.
    bar_->setContentSize({std::clamp(share, 0.0f, 1.0f) * fullBarWidth_, bar_->contentSize().height});
    healthLabel_->setText(std::to_string(value) + " / " + std::to_string(maximum) + " (" +
                          std::to_string(static_cast<int>(share * 100)) + "%)");
}

// Undoes the caption and colour that finish left. It also overwrites the caption, so showLifeTime
// and showLeftClaimTime have to come after it.
void InvaderHealth::start() {
    LeftTimeListener::start();
    timeCaption_->setText(locString(kRunningText));
    timeCaption_->setColor(timeLabel_->color());
}

void InvaderHealth::update() {
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(getLeftTime(), true, 2, false));
}

void InvaderHealth::finish() {
    timeLabel_->setText("");
    timeCaption_->setText(locString(kFinishedText));
    timeCaption_->setColor(bar_->color());
    // Emitted last, so a listener that changes the caption is not overwritten here.
    finishSignal.emit();
}

void InvaderHealth::showLifeTime() {
    timeCaption_->setText(locString(kLifeTimeText));
}

void InvaderHealth::showLeftClaimTime() {
    timeCaption_->setText(locString(kClaimTimeText));
}

void InvaderHealth::hideTime() {
    timeCaption_->setVisible(false);
    timeLabel_->setVisible(false);
}

void InvaderHealth::setTextColor(engine::Color color) {
    for (engine::Label* label : {healthCaption_, healthLabel_, timeCaption_, timeLabel_}) {
        label->setColor(color);
    }
}
