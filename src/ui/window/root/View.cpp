/*
 * Sets up the window framework: the managers it cannot do without, the view with its controller,
 * and the row that turns a dialog state into a `DialogWindow`.
 */
#include "ui/window/root/View.h"

#include "logic/model/Client.h"
#include "ui/window/dialog/DialogWindow.h"
#include "ui/window/root/WindowManager.h"
#include "ui/window/root/WindowRegistration.h"

void View::install() {
    const auto viewModel = std::make_shared<ViewModel>(Game::getModel(), Game::getExternalService());
    viewModel->add<WindowManager>();
    viewModel->add<DialogWindowManager>();
    const auto view = std::make_shared<View>(viewModel);
    Client::sharedInstance()->getGame()->attachView(viewModel, view, view->getWindowController());

    setWindowRow(WindowState::DIALOG, [](const std::shared_ptr<WindowState>& state) -> engine::Layer* {
        const auto manager = std::dynamic_pointer_cast<DialogWindowManager>(state);
        // A state of another class casts to null, and then no layout is loaded.
        return manager ? bindWindow(loadLayout<DialogWindow>("DialogWindow"), manager) : nullptr;
    });
}

// The controller is made from the member, as the parameter has been moved from by then. This
// relies on `viewModel_` being declared before `windowController_`.
View::View(std::shared_ptr<ViewModel> viewModel)
    : viewModel_(std::move(viewModel)), windowController_(std::make_shared<WindowController>(viewModel_)) {}
