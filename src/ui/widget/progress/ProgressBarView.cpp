/*
 * Shows a process as an icon, a coloured fill and the time left. setAction picks the look, while
 * setValue and setMaxValue store progress and redraw through refresh. Once setDone(true) has been
 * called, refresh leaves the bar and its text alone.
 */
#include "ui/widget/progress/ProgressBarView.h"

#include <algorithm>
#include <utility>

#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"

namespace {

using Actions = ProgressBarView::Actions;
using enum ProcessBar::FillTypes;

constexpr TextId kDoneText{1066299};
constexpr float kSmallestShare = 0.07f;

struct Look {
    Actions action;
    const char* icon;
    ProcessBar::FillTypes fill;
};

constexpr Look kUpgradeLook{Actions::Upgrade, "icon_building_upgrade.png", Yellow};
constexpr Look kLooks[] = {
    {Actions::Hire, "icon_building_hire.png", Violet},     {Actions::Wait, "icon_building_hourglass.png", Blue},
    {Actions::Repair, "icon_building_repair.png", Yellow}, {Actions::Destroy, "icon_building_destroy.png", Red},
    {Actions::Science, "icon_building_science.png", Blue}, {Actions::Altar, "icon_building_altar.png", Yellow},
};

}  // namespace

ProgressBarView* ProgressBarView::createFromLayout() {
    auto* bar = loadLayout<ProgressBarView>("ProgressBar");
    if (bar) {
        bar->label_->setAlignment(engine::TextAlign::Center);
    }
    return bar;
}

void ProgressBarView::bind(engine::Binder& layout) {
    // The base binds the frame, fills and icon holder that the rest of the bar draws with.
    ProcessBar::bind(layout);
    layout.member("label", label_);
    layout.member("fillSizeLayer", fillSizeLayer_);
    layout.member("header", header_);
}

void ProgressBarView::setAction(Actions action) {
    const Look* found = std::ranges::find(kLooks, action, &Look::action);
    // An action without an entry in the table, Upgrade among them, gets the upgrade look.
    const Look& look = found == std::end(kLooks) ? kUpgradeLook : *found;
    setSprite(look.icon);
    setFill(look.fill);
}

void ProgressBarView::setHeader(const std::string& text) {
    header_->setText(text);
    header_->setVisible(!text.empty());
}

void ProgressBarView::setValue(int64_t value) {
    store(value_, value);
}

void ProgressBarView::setMaxValue(int64_t maximum) {
    store(maximum_, maximum);
}

// Redraws only on a real change while visible; a hidden bar just keeps the number.
void ProgressBarView::store(int64_t& field, int64_t number) {
    if (std::exchange(field, number) != number && isVisible()) {
        refresh();
    }
}

void ProgressBarView::setDone(bool done) {
    done_ = done;
    label_->setText(locString(kDoneText));
    setFillWidth(frameWidth());
}

void ProgressBarView::setTimeShown(bool shown) {
    if (std::exchange(timeShown_, shown) != shown && isVisible()) {
        refresh();
    }
}

// A maximum of 0 is skipped, as the share would divide by it.
void ProgressBarView::refresh() {
    if (maximum_ == 0 || done_) {
        return;
    }
    const float full = fillSizeLayer_->contentSize().width;
    const float share = static_cast<float>(value_) / static_cast<float>(maximum_);
    // Small shares are raised so that the fill stays visible: with a frame 200 wide, a share of
    // 0.03 gives 14. With a full width of 190, a share of 0.5 gives 95, and nothing goes beyond
    // 190.
    setFillWidth(std::min(share < kSmallestShare ? frameWidth() * kSmallestShare : share * full, full));

    // The value counts time passed, so what is left is the maximum less the value; a result of "0"
    // is shown as no text.
    const std::string left =
        timeShown_ ? GraphicUtils::makeTimeFormatString(maximum_ - value_, false, 2, false) : std::string();
    label_->setText(left == "0" ? "" : left);
}
