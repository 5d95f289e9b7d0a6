/*
 * Draws one unit's row in the barracks and passes its presses to the row's manager. Assigning a
 * manager fills the fixed texts, registers the cell with the buttons and the manager, and then
 * draws what depends on the state. The remaining time has a lighter path, updateRecruitingTime,
 * which leaves the rest of the row alone. A single button, doButton_, serves for recruiting and
 * for speeding up, so its look and visibility follow the state.
 */
#include "screens/barracks/BarracksCell.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/core/StringUtils.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/window/HorizontalLayer.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/input/SliderBar.h"

// The scale goes back to 1 before the fit, so that the one left from an earlier picture doesn't
// affect the new one.
void BarracksUnitButton::setSpriteName(const std::string& name) {
    GraphicsManager graphics;
    unitSprite_->setFrame(graphics.getSpriteFrame(name));
    unitSprite_->setScale(1);
    scaleSpriteBySize(unitSprite_, kPictureBox);
}

void BarracksUnitButton::bind(engine::Binder& layout) {
    layout.member("tintLayer", tintLayer_);
    layout.member("unitSprite", unitSprite_);
}

// The buttons, the manager and the shared tutorial stream were given a pointer to this cell, so
// they have to drop it before its memory goes.
BarracksCell::~BarracksCell() {
    stopObservation();
    TutorialStream::getInstance()->nodeSignal.disconnectAll(this);
}

void BarracksCell::bind(engine::Binder& layout) {
    layout.member("unitButton", unitButton_);
    layout.member("unitTitleLabel", unitTitleLabel_);
    layout.member("unitDescriptionLabel", unitDescriptionLabel_);
    layout.member("unitLevelLabel", unitLevelLabel_);
    layout.member("unitReservedLabel", unitReservedLabel_);
    layout.member("pricePanel", pricePanel_);
    layout.member("doButton", doButton_);
    layout.member("cancelButton", cancelButton_);
    layout.member("recruitSliderBar", recruitSliderBar_);
    layout.member("recruitUnitCountLabel", recruitUnitCountLabel_);
    layout.member("recruitingBodyLayer", recruitingBodyLayer_);
    layout.member("recruitingUnitTitleLabel", recruitingUnitTitleLabel_);
    layout.member("recruitingUnitCountLabel", recruitingUnitCountLabel_);
    layout.member("timeLayer", timeLayer_);
    layout.member("timeLabel", timeLabel_);
    layout.member("restrictionLabel", restrictionLabel_);
}

void BarracksCell::onLayoutLoaded() {
    unitDescriptionLabel_->setWrapWidth(kDescriptionWidth);
    restrictionLabel_->setWrapWidth(kRestrictionWidth);
    restrictionLabel_->setAlignment(engine::TextAlign::Center);
    unitButton_->setTouchPriority(kWindowContentTouchPriority);
    cancelButton_->setBackground(kCancelBackground);
    recruitingBodyLayer_->setGap(kGap);
    timeLayer_->setGap(kGap);
    // Connected when the layout loads and not per manager, so passNodeToSignal may be called while
    // manager_ is still null.
    TutorialStream::getInstance()->nodeSignal.connect(this, &BarracksCell::passNodeToSignal);
}

void BarracksCell::processManagerAssignment() {
    recruitSliderBar_->setManager(manager_->getRecruitSliderBarManager());
    pricePanel_->setManager(manager_->getRecruitPriceManager());
    renderImmutableElements();
    startObservation();
    refreshState();
}

// The casts bring the buttons to one base type so that a single loop serves them. The manager is
// also kept in observed_, so that stopObservation leaves that same manager even if manager_ has
// changed since.
void BarracksCell::startObservation() {
    for (SkinnableButton* button :
         {static_cast<SkinnableButton*>(unitButton_.get()), static_cast<SkinnableButton*>(doButton_.get()),
          static_cast<SkinnableButton*>(cancelButton_.get())}) {
        button->addObserver(static_cast<SkinnableButtonObserver*>(this));
    }
    manager_->addObserver(static_cast<BarracksCellManagerObserver*>(this));
    observed_ = manager_;
}

// The destructor calls this too, perhaps on a cell whose layout was never loaded, hence the null
// test for the buttons. observed_ is emptied as it is read, so a second call finds nothing to
// remove, and a manager that is already gone is skipped.
void BarracksCell::stopObservation() {
    for (SkinnableButton* button :
         {static_cast<SkinnableButton*>(unitButton_.get()), static_cast<SkinnableButton*>(doButton_.get()),
          static_cast<SkinnableButton*>(cancelButton_.get())}) {
        if (button) {
            button->removeObserver(static_cast<SkinnableButtonObserver*>(this));
        }
    }
    if (const auto observed = std::exchange(observed_, {}).lock()) {
        observed->removeObserver(static_cast<BarracksCellManagerObserver*>(this));
    }
}

// doButton_ leads to the same call in every state, so telling recruiting from speeding up is left
// to the manager.
void BarracksCell::handleClick(SkinnableButton* button) {
    if (!manager_) {
        return;
    }
    // The press may close the window and release this row's model.
    const std::shared_ptr<BarracksCellManager> row = manager_;
    if (button == unitButton_.get()) {
        row->unitButtonPress();
    } else if (button == doButton_.get()) {
        row->doButtonPress();
    } else if (button == cancelButton_.get()) {
        row->cancelButtonPress();
    }
}

void BarracksCell::renderImmutableElements() {
    unitButton_->setSpriteName(manager_->getUnitSpriteName());
    unitTitleLabel_->setText(graphics_.getLocalizedString(manager_->getUnitNameId()));
    unitDescriptionLabel_->setText(graphics_.getLocalizedString(manager_->getUnitDescriptionId()));
    unitLevelLabel_->setText(stringFormat("%d %s", manager_->getUnitTechnologyLevel(),
                                          graphics_.getLocalizedChars(manager_->getUnitTechnologyStringId())));
    unitReservedLabel_->setText(std::to_string(manager_->getReservedUnitCount()));
}

void BarracksCell::refreshState() {
    // What only some states show is hidden first, so each case below names just what it needs.
    // doButton_ isn't in the list: the ready and choosing cases set its visibility themselves, and
    // for recruiting showRecruitingButtons does it through refreshTimeLabel.
    for (engine::Node* node :
         {static_cast<engine::Node*>(unitDescriptionLabel_.get()), static_cast<engine::Node*>(recruitSliderBar_.get()),
          static_cast<engine::Node*>(recruitingBodyLayer_.get()),
          static_cast<engine::Node*>(recruitUnitCountLabel_.get()), static_cast<engine::Node*>(cancelButton_.get()),
          static_cast<engine::Node*>(pricePanel_.get()), static_cast<engine::Node*>(restrictionLabel_.get())}) {
        node->setVisible(false);
    }
    switch (manager_->getState()) {
    case BarracksCellManager::READY:
        unitDescriptionLabel_->setVisible(true);
        pricePanel_->setVisible(true);
        // A restricted unit keeps its description and price, but the reason is shown instead of
        // the button.
        if (manager_->isRestricted()) {
            doButton_->setVisible(false);
            restrictionLabel_->setVisible(true);
            restrictionLabel_->setText(manager_->getRestrictionString());
        } else {
            doButton_->setVisible(true);
            doButton_->setBackground(LabelButtonManager::kGreenBackground);
            doButton_->setText(graphics_.getLocalizedString(manager_->getRecruitButtonTextId()));
        }
        break;
    case BarracksCellManager::CHOOSING:
        recruitSliderBar_->setVisible(true);
        doButton_->setVisible(true);
        pricePanel_->setVisible(true);
        recruitUnitCountLabel_->setVisible(true);
        doButton_->setBackground(LabelButtonManager::kGreenBackground);
        doButton_->setText(graphics_.getLocalizedString(manager_->getRecruitButtonTextId()));
        recruitUnitCountLabel_->setText(std::to_string(manager_->getRecruitUnitCount()));
        // Posted once the button is visible and has its text, as the tutorial can ask for that
        // node through passNodeToSignal.
        TutorialStream::post(TutorialEventType::BARRACKS_CELL_RECRUIT_READY);
        break;
    case BarracksCellManager::RECRUITING:
        unitDescriptionLabel_->setVisible(true);
        recruitingBodyLayer_->setVisible(true);
        recruitingUnitTitleLabel_->setText(graphics_.getLocalizedString(manager_->getRecruitingTitleId()));
        recruitingUnitCountLabel_->setText(std::to_string(manager_->getRecruitingCount()));
        // Has to follow both texts, so that the layer is arranged for their new widths.
        recruitingBodyLayer_->refresh();
        doButton_->setBackground(LabelButtonManager::kBlueBackground);
        doButton_->setText(graphics_.getLocalizedString(manager_->getRecruitingSpeedupButtonTextId()));
        cancelButton_->setText(graphics_.getLocalizedString(manager_->getRecruitingCancelButtonTextId()));
        TutorialStream::post(TutorialEventType::BARRACKS_CELL_RECRUITING);
        break;
    case BarracksCellManager::INACTIVE:
        break;
    }
    // Does more than the time: for a training it also decides whether the speed-up and cancel
    // buttons are shown.
    refreshTimeLabel();
}

void BarracksCell::refreshTimeLabel() {
    switch (manager_->getState()) {
    case BarracksCellManager::READY:
    case BarracksCellManager::CHOOSING: {
        // The time is cut to whole seconds and raised to at least 1, so a time of 0 is shown as
        // one second.
        auto seconds = static_cast<int64_t>(manager_->getRecruitTime());
        if (seconds <= 0) {
            seconds = 1;
        }
        timeLabel_->setText(GraphicUtils::makeTimeFormatString(seconds, false, 2, false));
        break;
    }
    case BarracksCellManager::RECRUITING:
        timeLabel_->setText(GraphicUtils::makeTimeFormatString(manager_->getRecruitingTime(), true, 2, false));
        showRecruitingButtons();
        break;
    case BarracksCellManager::INACTIVE:
        break;
    }
    timeLayer_->refresh();
}

// Redraws just the countdown and its buttons. Unlike refreshState it posts no tutorial event, so
// repeated calls during a training don't repeat the event.
void BarracksCell::updateRecruitingTime() {
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(manager_->getRecruitingTime(), true, 2, false));
    timeLayer_->refresh();
    showRecruitingButtons();
}

// The state is tested because updateRecruitingTime calls this without a check, and in other states
// doButton_ is the recruit button, which the remaining time must not hide. With 5 seconds left
// both buttons show; with 0 neither does.
void BarracksCell::showRecruitingButtons() {
    // A training whose time has run out, by itself or by the speed-up's items, only waits for its troops: nothing is
    // left to speed up or to cancel.
    if (manager_->getState() != BarracksCellManager::RECRUITING) {
        return;
    }
    const bool timeLeft = manager_->getRecruitingTime() > 0;
    cancelButton_->setVisible(timeLeft);
    doButton_->setVisible(timeLeft);
}

// The answer goes into node, which is left as it was when the request isn't for this row. Three
// names lead to one button because doButton_ plays all those parts, and the unit id picks the
// right row among the connected cells.
void BarracksCell::passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    const bool recruitButton = filter.name == TutorialGetNodeName::BARRACKS_CELL_HIRE_BUTTON ||
                               filter.name == TutorialGetNodeName::BARRACKS_CELL_RECRUIT_BUTTON ||
                               filter.name == TutorialGetNodeName::BARRACKS_CELL_SPEEDUP_BUTTON;
    if (recruitButton && manager_ && filter.id == manager_->getUnitTypeId() && node != doButton_.get()) {
        node = doButton_;
    }
}
