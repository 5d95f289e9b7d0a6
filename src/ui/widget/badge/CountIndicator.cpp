/*
 * Keeps a count and shows it as a badge whose label and ground appear and vanish together, with
 * the background type choosing the ground's picture and whether setCount writes a number or leaves
 * the label blank.
 */
#include "ui/widget/badge/CountIndicator.h"

#include <array>

#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr char kAlertText[] = "!";

/// By `BackgroundType`.
constexpr std::array kBackgrounds{"notificationicon_disale.png", "notification_bg_orange.png", "notificationicon.png",
                                  "notification_green.png", "notificationicon_stamp.png"};

}  // namespace

CountIndicator* CountIndicator::Load() {
    return loadLayout<CountIndicator>("CountIndicator");
}

void CountIndicator::bind(engine::Binder& layout) {
    layout.member("labelCount", labelCount_);
    layout.member("background", background_);
}

void CountIndicator::setCount(int count) {
    count_ = count;
    setIsVisible(count > 0);
    if (shown_) {
        labelCount_->setText(backgroundType_ == BackgroundType::Stamp ? "" : std::to_string(count));
    }
}

// The stored count stays as it was, so getCount still gives the old number and the next setCount
// replaces the mark.
void CountIndicator::showAlert() {
    setIsVisible(true);
    labelCount_->setText(kAlertText);
}

void CountIndicator::setIsVisible(bool shown) {
    shown_ = shown;
    labelCount_->setVisible(shown);
    background_->setVisible(shown);
}

void CountIndicator::setBackgroundType(BackgroundType type) {
    if (type == backgroundType_) {
        return;
    }
    backgroundType_ = type;
    // setCount leaves the label blank just for counts set after this; a number or mark already
    // written has to go here.
    if (type == BackgroundType::Stamp) {
        labelCount_->setText("");
    }
    const auto index = static_cast<size_t>(type);
    if (index >= kBackgrounds.size()) {
        return;
    }
    if (auto* frame = ContentManager::current().spriteFrameInternal(kBackgrounds[index])) {
        background_->setFrame(frame);
    }
}
