/*
 * Builds the window that ends the tutorial from its layout and fills in the reward. The steps
 * depend on one another: the layout's nodes must be in the members before texts, touch priorities
 * and reward can be set on them, and the window is framed last, around its background layer. The
 * share row is laid out in code, because its width follows from the reward line's. Confirming
 * closes the window and sends the request for the prize.
 */
#include "screens/tutorial/EndTutorialView.h"

#include <algorithm>

#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "screens/army/PostViewUnitCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr int kConfirmTouchPriority = kFirstTouchPriority + 75;
constexpr int kShareTouchPriority = kFirstTouchPriority + 79;
constexpr float kShareGap = 4;
constexpr engine::Color kRewardColor{93, 53, 0};
constexpr char kPicture[] = "image_alert_10.png";
/// The white value line stands on a dark plate of its own, to be read on the paper.
constexpr char kShareGround[] = "panel_dark.png";
// Added on the left and on the right of the value line, so the plate is wider than the line by
// twice this; its height gets no margin.
constexpr float kShareGroundMargin = 10;

constexpr TextId kCongratulations{40119618};  // "Congratulations!"
constexpr TextId kTrainingDone{40520992};  // "You have learned how to build, train and fight. Your town is ready …"
constexpr TextId kCollect{40119624};       // "Collect"
constexpr TextId kShare{40533297};         // "Tell my friends"
constexpr TextId kShareReward{40535646};   // "for sharing"

}  // namespace

// Returns null when the layout can't be loaded, so openers must check before placing the window.
EndTutorialView* EndTutorialView::Load() {
    engine::Ref<EndTutorialView> view = loadLayout<EndTutorialView>("EndTutorialView");
    if (!view) {
        return nullptr;
    }
    view->loadDetails();
    view->frame(view->bgLayer_);
    // The local reference ends with this function and the view has no parent yet, so it must be
    // held here or it would be gone before the opener gets it. The opener has to add or hold it
    // within the frame.
    view->keepUntilFrameEnd();
    return view;
}

void EndTutorialView::bind(engine::Binder& layout) {
    layout.member("newRankHead", newRankHead_);
    layout.member("congratLabel1", congratLabel1_);
    layout.member("congratLabel2", congratLabel2_);
    layout.member("confirmButton", confirmButton_);
    layout.member("bgLayer", bgLayer_);
    layout.member("shareCheckBox", shareCheckBox_);
    layout.member("shareLayer", shareLayer_);
    layout.member("unitCell", unitCell_);
    layout.member("iconNode", iconNode_);
    layout.selector("onConfirmButtonPress", &EndTutorialView::onConfirmButtonPress);
}

void EndTutorialView::onLayoutLoaded() {
    confirmButton_->setTouchPriority(kConfirmTouchPriority);
    congratLabel1_->setText(locString(kCongratulations));
    congratLabel2_->setText(locString(kTrainingDone));
    confirmButton_->setTitleFont(fonts::kBodyShadow);
    confirmButton_->setTitle(locString(kCollect));
    // Without the picture the icon node just stays empty.
    if (engine::Sprite* picture = ContentManager::current().sprite(kPicture)) {
        iconNode_->addChild(picture);
    }
}

void EndTutorialView::loadDetails() {
    pb::unit::Unit unit;
    unit.set_unittypeid(kRewardUnit);
    unit.set_count(kRewardCount);
    unit.set_level(0);
    unitCell_->setUnit(unit);
    unitCell_->setLabelCount(kRewardCount);

    shareCheckBox_->setChecked(true);
    shareCheckBox_->setLabelTitle(locString(kShare));
    shareCheckBox_->setTouchPriority(kShareTouchPriority);

    auto* line =
        ValueLineCreator::createWithObjectType(cm::OT_UNIT, kRewardUnit, kRewardCount, false, false, kRewardColor);
    // Must come before the line is measured below, as the plate and the layer take their widths
    // from it.
    line->pushLabel(locString(kShareReward), kRewardColor);
    const float boxWidth = shareCheckBox_->contentSize().width;
    const float height = shareLayer_->contentSize().height;
    const float margin = scaled(kShareGroundMargin);
    line->setIgnoresAnchor(false);
    line->setAnchor({0, 0.5f});
    line->setPosition({boxWidth + scaled(kShareGap) + margin, height / 2});
    line->setFontColor(engine::kWhite);
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(kShareGround)) {
        auto* ground = engine::create<engine::NineSlice>(frame);
        ground->setContentSize({line->contentSize().width + 2 * margin, std::max(line->contentSize().height, height)});
        ground->setIgnoresAnchor(false);
        ground->setAnchor({0, 0.5f});
        ground->setPosition({boxWidth + scaled(kShareGap), height / 2});
        // Below nought, so that the plate is drawn under the line.
        shareLayer_->addChild(ground, -1);
    }
    shareLayer_->addChild(line);
    // The layer ends at the plate's right edge, 40 + 4 + 150 + 20 = 214 in the example above, and
    // keeps its height. The width counts the margins even where the plate's frame is missing.
    shareLayer_->setContentSize({boxWidth + scaled(kShareGap) + line->contentSize().width + 2 * margin, height});
}

void EndTutorialView::onConfirmButtonPress() {
    // The request takes nothing from the view, so closing can come first. The check box isn't read
    // here.
    close();
    gameCommand::GetPostingPrise::create()->execute(false);
}
