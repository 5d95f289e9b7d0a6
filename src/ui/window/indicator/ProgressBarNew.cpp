/*
 * Holds percentages for two fills and turns them into fill widths, measured against the width of
 * fillMax_.
 */
#include "ui/window/indicator/ProgressBarNew.h"

#include <algorithm>

namespace {

constexpr unsigned kFullPercent = 100;
constexpr float kMinFillWidth = 10;

}  // namespace

unsigned ProgressBarData::getProgressPercent(ProgressType type) const {
    const auto found = percents_.find(type);
    return found == percents_.end() ? 0 : found->second;
}

void ProgressBarData::setProgressPercent(ProgressType type, unsigned percent) {
    percent = std::min(percent, kFullPercent);
    // A type not yet in the map is created as 0, so setting it to 0 first emits nothing, while 150
    // is stored as 100.
    if (std::exchange(percents_[type], percent) != percent) {
        progressChangeSignal.emit();
    }
}

void ProgressBarNew::bind(engine::Binder& layout) {
    layout.member("fill", fill_);
    layout.member("fillSecondary", fillSecondary_);
    layout.member("fillMax", fillMax_);
}

void ProgressBarNew::assignDataProcessing() {
    renderProgress(fill_, data_->getProgressPercent(ProgressBarData::ProgressType::PRIMARY));
    renderProgress(fillSecondary_, data_->getProgressPercent(ProgressBarData::ProgressType::SECONDARY));
}

void ProgressBarNew::renderProgress(engine::NineSlice* fill, unsigned percent) const {
    if (fill) {
        const float width = percent * fillMax_->contentSize().width / kFullPercent;
        // With a full width of 200, 25 percent gives 50; 2 percent would give 4 and is raised to
        // 10, as is 0 percent.
        fill->setContentSize({std::max(width, kMinFillWidth), fill->contentSize().height});
    }
}
