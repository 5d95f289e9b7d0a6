/*
 * Turns a start and a finish time in milliseconds into the width of a fill and a text of the time
 * left. setTime resets the fill and hands the finish to the listener base; update widens the fill
 * from there, and finish sets it to the whole layer.
 */
#include "ui/widget/progress/TextureProgressBar.h"

#include <algorithm>

#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "ui/layout/LayoutHelper.h"

TextureProgressBar* TextureProgressBar::load() {
    return loadLayout<TextureProgressBar>("TextureProgressBar");
}

void TextureProgressBar::bind(engine::Binder& layout) {
    layout.member("backgroundLayer", backgroundLayer_);
    layout.member("titleLabel", titleLabel_);
    layout.member("timeLabel", timeLabel_);
    layout.member("progressLayer", progressLayer_);
    layout.member("progressSprite", fill_);
}

void TextureProgressBar::onLayoutLoaded() {
    titleLabel_->setText("");
    timeLabel_->setText("");
    // The layout's own width is the smallest fill, so it has to be read before the next line sets
    // it to zero.
    minimumWidth_ = fill_->contentSize().width;
    fill_->setContentSize({0, progressLayer_->contentSize().height});
}

void TextureProgressBar::setLabel(const std::string& text) {
    titleLabel_->setText(text);
}

void TextureProgressBar::setTime(int64_t startMs, int64_t finishMs) {
    startTime_ = startMs;
    fill_->setPreferredSize({minimumWidth_, fill_->contentSize().height});
    setFinishTime(finishMs);
}

void TextureProgressBar::update() {
    const int64_t total = getFinishTime() - startTime_;
    const float share = total > 0 ? static_cast<float>(total - getLeftTime()) / static_cast<float>(total) : 0;
    const engine::Size full = progressLayer_->contentSize();
    // With 10000 ms in all and 2500 left the share is 0.75. The fill never shrinks here; only
    // setTime takes it back to the minimum.
    fill_->setPreferredSize({std::max(share * full.width, fill_->preferredSize().width), full.height});
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(getLeftTime(), true, 2, false));
}

void TextureProgressBar::finish() {
    fill_->setPreferredSize(progressLayer_->contentSize());
}
