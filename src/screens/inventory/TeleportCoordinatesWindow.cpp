/*
 * Takes two typed coordinates and switches to the loading screen that leads to the map at that
 * place. The manager's refresh fills the texts and empties both boxes, activate hooks up the
 * button, and the view only hands its widgets their managers. An accepted press first gives
 * LoadingView the coordinates, then clears the window states, and switches the loading state last.
 */
#include "screens/inventory/TeleportCoordinatesWindow.h"

#include <algorithm>
#include <cstdlib>

#include "engine/text/Label.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "screens/startup/LoadingView.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/frame/WindowBasisManager.h"
#include "ui/window/input/EditBox.h"

namespace {

/// The empty text passes.
bool isNumber(const std::string& text) {
    // A sign, a space or a decimal point fails the test: "120" passes, "-5" and "1.5" do not.
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TeleportCoordinatesWindowManager::TeleportCoordinatesWindowManager(std::shared_ptr<Model> model,
                                                                   std::shared_ptr<ExternalService> externalService)
    : model_(std::move(model)),
      externalService_(std::move(externalService)),
      basisManager_(std::make_shared<WindowBasisManager>(model_->getWindowModel(), WindowState::TELEPORT)),
      buttonManager_(std::make_shared<LabelButtonManager>(model_)),
      xEditBoxManager_(std::make_shared<EditBoxManager>(model_)),
      yEditBoxManager_(std::make_shared<EditBoxManager>(model_)) {}

void TeleportCoordinatesWindowManager::refresh() {
    descriptionString_ = model_->getLocaleModel()->getLocalizedString(kDescription);
    buttonManager_->setLabelId(kGoButton);
    // The boxes of a new opening start empty, and so do the texts that they stand for.
    xEditBoxManager_->setText("");
    yEditBoxManager_->setText("");
}

void TeleportCoordinatesWindowManager::activate() {
    // Bound here and not in the constructor, because shared_from_this needs a shared_ptr that
    // already owns the manager.
    buttonManager_->setCallback(
        WeakFunction::create(shared_from_this(), &TeleportCoordinatesWindowManager::handleButtonPress));
}

void TeleportCoordinatesWindowManager::handleButtonPress() {
    const std::string& x = xEditBoxManager_->getText();
    const std::string& y = yEditBoxManager_->getText();
    if (!isNumber(x) || !isNumber(y)) {
        return;
    }
    // The check above leaves digits or nothing, and atoi turns nothing into 0: "12" and "" lead to
    // x 12, y 0.
    LoadingView::setCoordinates(std::atoi(x.c_str()), std::atoi(y.c_str()));
    // Windows left on the stack would keep the touches from the map that comes next.
    model_->getWindowModel()->removeAllStates();
    LoadingView::switchState(loadingScreen::MAP_AT_COORDINATES);
}

void TeleportCoordinatesWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("xEditBox", xEditBox_);
    layout.member("yEditBox", yEditBox_);
    layout.member("button", button_);
}

void TeleportCoordinatesWindow::processManagerAssignment() {
    basisLayer_->setManager(manager_->getBasisManager());
    // The text is read once, at assignment, so the manager's refresh must have run before for the
    // label to be filled.
    descriptionLabel_->setText(manager_->getDescriptionString());
    xEditBox_->setManager(manager_->getXEditBoxManager());
    yEditBox_->setManager(manager_->getYEditBoxManager());
    button_->setManager(manager_->getButtonManager());
}
