/*
 * Wires the main screen's buttons to their managers. Once Hud has its manager, it hands each
 * HudButton the matching button manager, and the button in turn connects its clicks and passes on
 * the four indicator managers. The diamond button has no manager of its own, so its clicks go
 * straight to HudManager. Hud also answers the tutorial when it looks for a button.
 */
#include "screens/hud/Hud.h"

#include "logic/model/tutorial/TutorialStream.h"
#include "ui/window/indicator/LabelIndicator.h"

void HudButton::bind(engine::Binder& layout) {
    layout.member("indicatorBlack", indicatorBlack_);
    layout.member("indicatorGreen", indicatorGreen_);
    layout.member("indicatorGray", indicatorGray_);
    layout.member("indicatorRed", indicatorRed_);
}

// Needs manager_ set and the indicators bound, since both are used without a test.
void HudButton::processManagerAssignment() {
    clickSignal.connect(manager_.get(), &HudButtonManager::handleButtonPress);
    indicatorBlack_->setManager(manager_->getIndicatorBlack());
    indicatorGreen_->setManager(manager_->getIndicatorGreen());
    indicatorGray_->setManager(manager_->getIndicatorGray());
    indicatorRed_->setManager(manager_->getIndicatorRed());
}

// Must name the same object and method as the connection above, so it has to run while manager_
// still holds the old manager.
void HudButton::processManagerDeassignment() {
    clickSignal.disconnect(manager_.get(), &HudButtonManager::handleButtonPress);
}

void Hud::bind(engine::Binder& layout) {
    layout.member("diamondButton", diamondButton_);
    layout.member("buildingButton", buildingButton_);
    layout.member("armyButton", armyButton_);
    layout.member("inventoryButton", inventoryButton_);
    layout.member("defenceButton", defenceButton_);
    layout.member("postButton", postButton_);
    layout.member("notificationButton", notificationButton_);
}

void Hud::onLayoutLoaded() {
    TutorialStream::getInstance()->nodeSignal.connect(this, &Hud::passNodeToTutorial);
}

void Hud::processManagerAssignment() {
    diamondButton_->clickSignal.connect(manager_.get(), &HudManager::handleDiamondButtonPress);
    buildingButton_->setManager(manager_->getBuildingButtonManager());
    armyButton_->setManager(manager_->getArmyButtonManager());
    inventoryButton_->setManager(manager_->getInventoryButtonManager());
    defenceButton_->setManager(manager_->getDefenceButtonManager());
    postButton_->setManager(manager_->getPostButtonManager());
    notificationButton_->setManager(manager_->getNotificationButtonManager());
}

void Hud::processManagerDeassignment() {
    TutorialStream::getInstance()->nodeSignal.disconnect(this, &Hud::passNodeToTutorial);
    diamondButton_->clickSignal.disconnect(manager_.get(), &HudManager::handleDiamondButtonPress);
}

// Answers through the node parameter. For a name not listed here the node is left untouched, so an
// answer already in it survives.
void Hud::passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    if (filter.name == TutorialGetNodeName::HUD_BUILDING_BUTTON) {
        node = buildingButton_.get();
    } else if (filter.name == TutorialGetNodeName::HUD_ARMY_BUTTON) {
        node = armyButton_.get();
    } else if (filter.name == TutorialGetNodeName::HUD_DEFENCE_BUTTON) {
        node = defenceButton_.get();
    }
}
