/*
 * Fills the window that introduces a lesson. `load` creates it from its layout, `bind` ties the
 * layout's named nodes to the members, and the setters then write straight to those nodes, so they
 * need a window that came from `load`. Picture, texts and rewards can be set independently, except
 * that showing rewards also shifts the description.
 */
#include "screens/tutorial/TutorialWindow.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/tutorial/TutorialTexts.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ElementReward.h"

namespace {

// Taken once from the whole width, not from each side: a window 400 wide wraps its text at 380.
constexpr float kTextInset = 20;

// An id that tests false gives an empty text without a lookup, so a caller can blank the
// description or the button with it.
std::string textOf(TextId id) {
    return id ? locString(id) : "";
}

}  // namespace

TutorialWindow* TutorialWindow::load() {
    return loadLayout<TutorialWindow>("TutorialWindow");
}

void TutorialWindow::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("textureWindow", textureWindow_);
    layout.member("imageLayer", imageLayer_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("beginButton", beginButton_);
    layout.member("horizontalLayer", horizontalLayer_);
}

void TutorialWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->hideCloseButton();
    descriptionLabel_->setWrapWidth(contentSize().width - kTextInset);
    descriptionLabel_->setAlignment(engine::TextAlign::Center);
    GraphicUtils::initButton(beginButton_, tutorialText::kUse, kFirstTouchPriority);
}

void TutorialWindow::setSprite(const std::string& picture) {
    // The old picture goes first, so an empty name, or one for which no sprite is found, leaves
    // the layer empty.
    imageLayer_->removeAllChildren();
    if (engine::Sprite* sprite = picture.empty() ? nullptr : ContentManager::current().sprite(picture)) {
        sprite->setPosition(imageLayer_->contentSize().center());
        imageLayer_->addChild(sprite, kFirstTouchPriority);
        scaleSpriteBySize(sprite, imageLayer_->contentSize());
    }
}

void TutorialWindow::setDescription(TextId id) {
    descriptionLabel_->setText(textOf(id));
}

void TutorialWindow::setButtonText(TextId id) {
    beginButton_->setTitle(textOf(id));
}

// The old rewards go even when the drop is unknown; the row's size and the description then stay
// as they were.
void TutorialWindow::showDrop(int64_t dropId) {
    horizontalLayer_->removeAllChildren();
    const go::Drop* drop = StaticData::find(StaticData::current().getDropMap(), dropId);
    if (!drop) {
        return;
    }
    for (const go::DropLine& line : drop->lines()) {
        // A line for which no icon is found adds no reward to the row.
        if (StaticData::ObjectKey shown; StaticData::getIconDrop(line, shown)) {
            ElementReward* reward = ElementReward::load();
            reward->setReward(shown.first, shown.second, line.mindropvalue());
            horizontalLayer_->addChild(reward);
        }
    }
    // The row can be measured only once its rewards are in, and the description's shift depends on
    // that height: a row 80 high moves it by 40.
    horizontalLayer_->setContentSize({horizontalLayer_->getChildrenWidth(), horizontalLayer_->getChildrenHeight()});
    descriptionLabel_->setPositionY(descriptionLabel_->position().y + horizontalLayer_->contentSize().height / 2);
}
