#include "ui/window/root/WindowManager.h"

#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"

WindowManager::WindowManager(std::shared_ptr<Model> model) : model_(std::move(model)) {
    model_->getWindowModel()->stateAddedSignal.connect(&windowStateAddedSignal, &WindowSignal::emit);
    model_->getWindowModel()->stateRemovedSignal.connect(&windowStateRemovedSignal, &WindowSignal::emit);
    // TODO(building): relay the ContextMenuModel's show and hide signals likewise, and disconnect them below. Its
    // createContextMenuButtonVisitor() makes a new ContextMenuButtonController(model) for each menu.
}

WindowManager::~WindowManager() {
    model_->getWindowModel()->stateAddedSignal.disconnectAll(&windowStateAddedSignal);
    model_->getWindowModel()->stateRemovedSignal.disconnectAll(&windowStateRemovedSignal);
}

std::shared_ptr<WindowState> WindowManager::getTopWindowState() const {
    return model_->getWindowModel()->getTopState();
}
