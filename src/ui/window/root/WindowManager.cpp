/*
 * Forwards four signals of the model to signals of its own, so that listeners need to know only
 * this class, and asks the window model for the top state on each call instead of keeping a copy.
 */
#include "ui/window/root/WindowManager.h"

#include "logic/model/game/Model.h"
#include "logic/model/window/ContextMenuModel.h"
#include "logic/model/window/WindowModel.h"

WindowManager::WindowManager(std::shared_ptr<Model> model) : model_(std::move(model)) {
    model_->getWindowModel()->stateAddedSignal.connect(&windowStateAddedSignal, &WindowSignal::emit);
    model_->getWindowModel()->stateRemovedSignal.connect(&windowStateRemovedSignal, &WindowSignal::emit);
    model_->getContextMenuModel()->showSignal.connect(&contextMenuShowSignal, &MenuSignal::emit);
    model_->getContextMenuModel()->hideSignal.connect(&contextMenuHideSignal, &MenuSignal::emit);
}

WindowManager::~WindowManager() {
    // The model is shared and may outlive this object; a connection left behind would emit into a
    // destroyed signal.
    model_->getWindowModel()->stateAddedSignal.disconnectAll(&windowStateAddedSignal);
    model_->getWindowModel()->stateRemovedSignal.disconnectAll(&windowStateRemovedSignal);
    model_->getContextMenuModel()->showSignal.disconnectAll(&contextMenuShowSignal);
    model_->getContextMenuModel()->hideSignal.disconnectAll(&contextMenuHideSignal);
}

std::shared_ptr<WindowState> WindowManager::getTopWindowState() const {
    return model_->getWindowModel()->getTopState();
}
