/*
 * Shows a running event with a countdown, an optional picture, a detail text that folds away and
 * three item buttons. load() builds the window from its layout and onLayoutLoaded() hides the
 * clock and the detail parts; the setters then reveal what they fill. The countdown runs through
 * LeftTimeListener, whose update() refreshes the label and whose finish() emits the close signal.
 */
#include "screens/event/SpecialEventWindow.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/model/ProcessCenter.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kTimeLeftText{159345};
constexpr TextId kPictureText{43897256};
constexpr TextId kShowDetailText{28144};
constexpr TextId kHideDetailText{42403371};
constexpr TextId kGoText{1066266};
// Taken off the detail layer's width in total, not per side: a layer 600 wide wraps its text at
// 500.
constexpr float kDetailMargin = 100;

}  // namespace

void SpecialEventItem::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("eventLabel", eventLabel_);
    layout.member("eventSpriteLayer", eventSpriteLayer_);
    layout.member("eventButton", eventButton_);
}

void SpecialEventItem::onLayoutLoaded() {
    GraphicUtils::initButton(eventButton_, kGoText, kFirstTouchPriority);
}

void SpecialEventItem::setlabelText(const std::string& text) {
    eventLabel_->setText(text);
}

void SpecialEventItem::setButtonText(const std::string& text) {
    eventButton_->setTitle(text);
}

// Null returns before anything is touched. Centre and scale both come from the layer's size, so
// the layout must be bound first.
void SpecialEventItem::setSprite(engine::Sprite* sprite) {
    if (!sprite) {
        return;
    }
    sprite->setPosition(eventSpriteLayer_->contentSize().center());
    scaleSpriteBySize(sprite, eventSpriteLayer_->contentSize());
    eventSpriteLayer_->addChild(sprite);
}

SpecialEventWindow* SpecialEventWindow::load() {
    return loadLayout<SpecialEventWindow>("SpecialEventWindow");
}

SpecialEventWindow::~SpecialEventWindow() {
    stop();
}

void SpecialEventWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("imageLayer", imageLayer_);
    layout.member("detailLayer", detailLayer_);
    layout.member("detailLabel", detailLabel_);
    layout.member("detailButton", detailButton_);
    layout.member("timeLayer", timeLayer_);
    layout.member("leftLabel", leftLabel_);
    layout.member("timeLabel", timeLabel_);
    layout.member("specialItemFirst", specialItemFirst_);
    layout.member("specialItemSecond", specialItemSecond_);
    layout.member("specialItemThird", specialItemThird_);
    layout.selector("onDetailButtonPress", &SpecialEventWindow::onDetailButtonPress);
}

void SpecialEventWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    timeLayer_->setVisible(false);
    detailButton_->setVisible(false);
    detailLayer_->setVisible(false);
    leftLabel_->setText(locString(kTimeLeftText));
    detailLabel_->setAlignment(engine::TextAlign::Center);
    detailLabel_->setWrapWidth(detailLayer_->contentSize().width - kDetailMargin);
    // The localised text serves as a file name, so the picture can differ by language; when no
    // such sprite exists, the image layer gets no picture.
    const std::string picture = locString(kPictureText) + ".png";
    if (ContentManager::current().isSpriteExist(picture)) {
        engine::Sprite* sprite = ContentManager::current().sprite(picture);
        sprite->setPosition(imageLayer_->contentSize().center());
        imageLayer_->addChild(sprite);
    }
    // Comes after detailLayer_ is hidden, since the title is chosen by that layer's visibility.
    GraphicUtils::initButton(detailButton_, getDetailButtonLocId(), kFirstTouchPriority);
}

void SpecialEventWindow::setTextHeader(const std::string& text) {
    textureWindow_->setTextHeader(text);
}

// The flag is raised around the base call because that call may run finish() at once for a time
// already reached; start() comes after it, with the flag down again.
void SpecialEventWindow::setFinishTime(int64_t serverTimeMs) {
    timeLayer_->setVisible(true);
    settingTime_ = true;
    LeftTimeListener::setFinishTime(serverTimeMs);
    settingTime_ = false;
    start();
}

void SpecialEventWindow::setDetailText(const std::string& text) {
    detailButton_->setVisible(true);
    detailLabel_->setText(text);
}

TextId SpecialEventWindow::getDetailButtonLocId() const {
    return detailLayer_->isVisible() ? kHideDetailText : kShowDetailText;
}

void SpecialEventWindow::update() {
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(getLeftTime(), true, 2, false));
}

void SpecialEventWindow::finish() {
    update();
    // Inside `setFinishTime` the window is still being filled: the next tick closes it.
    if (!settingTime_) {
        // Close handlers may let go of this window while the signal is still being emitted, so it
        // is held until the frame ends.
        keepUntilFrameEnd();
        getCloseSignal().emit();
    }
}

void SpecialEventWindow::onDetailButtonPress() {
    // Visibility flips first, because the title is read back from it: once the text is shown, the
    // button offers to hide it.
    detailLayer_->setVisible(!detailLayer_->isVisible());
    detailButton_->setTitle(locString(getDetailButtonLocId()));
}
