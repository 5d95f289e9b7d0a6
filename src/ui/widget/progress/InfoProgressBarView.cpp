/*
 * Draws a stat as a fill for the current value and a second one for the next value, each with a
 * dot at its end. The numeric setters pass through store, which redraws at once, so they can be
 * called in any order.
 */
#include "ui/widget/progress/InfoProgressBarView.h"

#include <algorithm>

#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/core/StringUtils.h"
#include "ui/layout/LayoutHelper.h"

namespace {

/// Of the bar's width.
constexpr float kFullFill = 0.91f;
/// A fill beyond this share has no dot at its end.
constexpr float kNearlyFull = 0.995f;

}  // namespace

InfoProgressBarView* InfoProgressBarView::Load() {
    return loadLayout<InfoProgressBarView>("InfoProgressBar");
}

void InfoProgressBarView::bind(engine::Binder& layout) {
    layout.member("pictureHolder", pictureHolder_);
    layout.member("label", label_);
    layout.member("labelCurrent", labelCurrent_);
    layout.member("labelNext", labelNext_);
    layout.member("fullValue", fullValue_);
    layout.member("currentValue", currentValue_);
    layout.member("nextValue", nextValue_);
    layout.member("dot", dot_);
    layout.member("dotGreen", dotGreen_);
    layout.member("dotRed", dotRed_);
}

void InfoProgressBarView::store(float& field, float value) {
    field = value;
    updateView();
}

void InfoProgressBarView::setText(const std::string& text) {
    if (text.empty() || text == label_->text()) {
        return;
    }
    // The colon is added before storing, so both "Speed" and "Speed:" show as "Speed:".
    label_->setText(text.ends_with(':') ? text : text + ':');
    updateView();
}

void InfoProgressBarView::setPicture(engine::Sprite* picture) {
    pictureHolder_->removeAllChildren();
    if (picture) {
        picture->setAnchor({0.5f, 0.5f});
        pictureHolder_->addChild(picture);
    }
}

void InfoProgressBarView::setPictureNodePosition(engine::Point position) {
    pictureHolder_->setPosition(position);
}

// Current 10 and next 15 read "10" and "+5". When the next value is equal or lower, its label,
// fill and dot are hidden.
void InfoProgressBarView::updateView() {
    const char* suffix = relative_ ? "%" : "";
    const bool gains = next_ > current_;
    labelCurrent_->setText(stringFormat("%.0f%s", current_, suffix));
    labelNext_->setText(stringFormat(gains ? "+%.0f%s" : "%.0f%s", next_ - current_, suffix));
    labelNext_->setVisible(gains);
    labelNext_->setPositionX(contentSize().width);
    // The gain's text has to be set before this, since its width decides how far the current value
    // moves left.
    labelCurrent_->setPositionX(contentSize().width - (gains ? labelNext_->contentSize().width : 0));

    drawFill(*currentValue_, *dot_, current_);
    nextValue_->setVisible(gains);
    if (gains) {
        drawFill(*nextValue_, *dotGreen_, next_);
    } else {
        dotGreen_->setVisible(false);
    }
}

void InfoProgressBarView::drawFill(engine::NineSlice& fill, engine::Sprite& dot, float value) const {
    // An empty range counts as no fill, which avoids dividing by zero. On a bar 200 wide with a
    // range of 0 to 100, a value of 50 gives a fill of 200 * 0.91 * 0.5 = 91.
    const float share = maximum_ == minimum_ ? 0 : std::clamp((value - minimum_) / (maximum_ - minimum_), 0.f, 1.f);
    fill.setContentSize({contentSize().width * kFullFill * share, fill.contentSize().height});
    dot.setVisible(share <= kNearlyFull);
    // Uses the width just set, so it must follow the resize.
    dot.setPositionX(fill.position().x + fill.contentSize().width);
}
