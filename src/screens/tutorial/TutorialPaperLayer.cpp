#include "screens/tutorial/TutorialPaperLayer.h"

#include "engine/control/Button.h"
#include "engine/input/Layer.h"
#include "engine/text/Label.h"
#include "logic/rules/LocString.h"
#include "screens/tutorial/TutorialTexts.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/TaggedText.h"

namespace {

/// How far the text box stands from the middle for each alignment of an act.
constexpr float kAlignmentShifts[] = {36, -36, 24};
/// Tagged text knows only the first two.
constexpr int kComplexAlignments = 2;
constexpr float kComplexWidthShare = 0.9f;
constexpr float kComplexLeftShare = 1 / 40.f;
constexpr float kComplexBottomShare = 1 / 6.9f;
constexpr engine::Color kComplexColor{246, 215, 93};

void alignTextBox(engine::Layer& textBox, float width, int alignment, int alignments) {
    if (alignment >= 0 && alignment < alignments) {
        textBox.setPosition({width / 2 + scaled(kAlignmentShifts[alignment]), 0});
    }
}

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
    alignTextBox(*textBox_, contentSize().width, alignment, static_cast<int>(std::size(kAlignmentShifts)));
}

void TutorialPaperLayer::setLocIdComplex(TextId id, int alignment) {
    locId_ = id;
    textLabel_->setVisible(false);
    const engine::Size box = textBox_->contentSize();
    engine::Layer* text =
        TaggedText::renderMessage(id ? locString(id) : "", "", {box.width * kComplexWidthShare, box.height},
                                  kComplexColor, fonts::kLarge, true, true, false);
    const engine::Size size = contentSize();
    text->setPosition({size.width * kComplexLeftShare, size.height * kComplexBottomShare});
    textBox_->addChild(text);
    alignTextBox(*textBox_, size.width, alignment, kComplexAlignments);
    setVisible(true);
}

void TutorialPaperLayer::setVisibleButton(bool visible) {
    buttonLayer_->setVisible(visible);
    const float height = textBox_->contentSize().height / 2;
    textLabel_->setPositionY(visible ? height + textLabel_->contentSize().height / 2 : height);
}
