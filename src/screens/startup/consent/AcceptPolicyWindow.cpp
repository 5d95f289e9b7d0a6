/*
 * Connects the consent window to its manager, which holds the tick and acts on it. The view copies
 * texts and state from the manager on assignment, and reports box presses back. A submit click
 * goes straight to the manager, which stores the consent, closes the window and asks for a
 * restart.
 */
#include "screens/startup/consent/AcceptPolicyWindow.h"

#include "engine/text/Label.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/PreferencesModel.h"
#include "logic/model/window/WindowModel.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/rules/LocString.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowBasisLayer.h"

namespace {

constexpr TextId kHeaderText{41191450};
constexpr TextId kDescriptionText{41191451};
constexpr TextId kCheckBoxText{41191452};
constexpr TextId kSubmitText{41191453};

constexpr int kCheckBoxTouchPriority = kFirstTouchPriority + 90;

}  // namespace

std::string AcceptPolicyWindowManager::getHeaderText() const {
    return locString(kHeaderText);
}

std::string AcceptPolicyWindowManager::getDescriptionText() const {
    return locString(kDescriptionText);
}

std::string AcceptPolicyWindowManager::getCheckBoxText() const {
    return locString(kCheckBoxText);
}

std::string AcceptPolicyWindowManager::getSubmitButtonText() const {
    return locString(kSubmitText);
}

void AcceptPolicyWindowManager::onSubmitButtonClicked() {
    // The view sets the button's enabled state only when the box is pressed, so the tick is
    // checked here as well.
    if (!checked_) {
        return;
    }
    // The consent is stored first, so that it is in the model before the window goes and the
    // restart is requested.
    model_->getPreferencesModel()->updatePrivacePolicyAcception(true);
    std::make_shared<UpsightEvent>()->setSt1("ui")->setSt2("gdpr")->setName("consent_accept")->sendEvent();
    model_->getWindowModel()->removeState(WindowState::CONSENT);
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
}

void AcceptPolicyWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("textLayer", textLayer_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("submitButton", submitButton_);
    layout.member("checkBox", checkBox_);
}

void AcceptPolicyWindow::onLayoutLoaded() {
    basisLayer_->setCloseButtonVisible(false);
    descriptionLabel_->setBox(textLayer_->contentSize());
    // Lets a word longer than the line, such as a web address, stay inside the box.
    descriptionLabel_->setBreakInsideWords(true);
    checkBox_->setTouchPriority(kCheckBoxTouchPriority);
    checkBox_->setStateChangedCallback({this, &AcceptPolicyWindow::onCheckBoxPress});
}

void AcceptPolicyWindow::processManagerAssignment() {
    // The manager's state wins over whatever the box showed before.
    checkBox_->setChecked(manager_->getCheckBoxState());
    checkBox_->setLabelTitle(manager_->getCheckBoxText());
    submitButton_->setText(manager_->getSubmitButtonText());
    descriptionLabel_->setText(manager_->getDescriptionText());
    basisLayer_->setHeaderLabel(manager_->getHeaderText());
    // Has to be matched by the disconnect in processManagerDeassignment(). Otherwise a replaced
    // manager would still receive clicks, and one assigned twice could get each click twice.
    submitButton_->clickSignal.connect(manager_.get(), &AcceptPolicyWindowManager::onSubmitButtonClicked);
}

void AcceptPolicyWindow::processManagerDeassignment() {
    submitButton_->clickSignal.disconnectAll(manager_.get());
}

void AcceptPolicyWindow::onCheckBoxPress() {
    // The manager learns the new state before the button is enabled, so a click that follows finds
    // the tick in place.
    manager_->onCheckBoxClicked(checkBox_->getChecked());
    submitButton_->setEnabled(checkBox_->getChecked());
}
