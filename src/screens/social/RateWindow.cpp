/*
 * Shows a question and a request above a single button, and emits rateSignal when that button is
 * pressed. The window neither opens the store nor closes itself; both are left to whoever listens
 * to the signal.
 */
#include "screens/social/RateWindow.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kQuestionText{43547674};
constexpr TextId kRequestText{43547675};
constexpr TextId kRateText{42142240};

}  // namespace

RateWindow* RateWindow::load() {
    return loadLayout<RateWindow>("RateWindow");
}

void RateWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("descriptioLabel", descriptionLabel_);
    layout.member("storeButton", storeButton_);
    layout.selector("onStoreButtonPress", &RateWindow::onStoreButtonPress);
}

void RateWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    // The wrap width is read before the text is set, so it is the width that the layout gave the
    // label.
    descriptionLabel_->setWrapWidth(descriptionLabel_->contentSize().width);
    descriptionLabel_->setAlignment(engine::TextAlign::Center);
    descriptionLabel_->setText(locString(kQuestionText) + "\n" + locString(kRequestText));
    GraphicUtils::initButton(storeButton_, kRateText, kFirstTouchPriority);
}

void RateWindow::onStoreButtonPress() {
    // A listener may close the window while the signal is still being emitted, so the window has
    // to live until the frame ends.
    keepUntilFrameEnd();
    rateSignal.emit();
}
