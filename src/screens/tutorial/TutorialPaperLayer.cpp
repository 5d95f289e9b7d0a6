#include "screens/tutorial/TutorialPaperLayer.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/rules/LocString.h"
#include "screens/tutorial/TutorialTexts.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"

namespace {

/// How far the text box stands from the middle for each alignment of an act.
constexpr float kAlignmentShifts[] = {36, -36, 24};

}  // namespace

TutorialPaperLayer* TutorialPaperLayer::Load() {
    return loadLayout<TutorialPaperLayer>("TutorialPaperLayer");
}

void TutorialPaperLayer::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("textBox", textBox_);
    layout.member("textLabel", textLabel_);
    layout.member("buttonLayer", buttonLayer_);
    layout.member("beginButton", beginButton_);
}

void TutorialPaperLayer::onLayoutLoaded() {
    GraphicUtils::initButton(beginButton_, tutorialText::kUse, kFirstTouchPriority);
    setVisible(false);
    textLabel_->setWrapWidth(textLabel_->parent()->contentSize().width);
    textLabel_->setAlignment(engine::TextAlign::Center);
}

void TutorialPaperLayer::setLocId(TextId id) {
    locId_ = id;
    textLabel_->setText(id ? locString(id) : "");
    setVisible(true);
}

void TutorialPaperLayer::setLocId(TextId id, int alignment) {
    setLocId(id);
    if (alignment >= 0 && alignment < static_cast<int>(std::size(kAlignmentShifts))) {
        textBox_->setPosition({contentSize().width / 2 + scaled(kAlignmentShifts[alignment]), 0});
    }
}

void TutorialPaperLayer::setVisibleButton(bool visible) {
    buttonLayer_->setVisible(visible);
    const float height = textBox_->contentSize().height / 2;
    textLabel_->setPositionY(visible ? height + textLabel_->contentSize().height / 2 : height);
}
