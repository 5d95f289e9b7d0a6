/*
 * Listens to the window manager's show and hide signals and keeps one map from menu state to the
 * menu on the scene. Showing loads the layout, renders the state with a new button visitor and
 * records the menu; hiding finds it by the same state pointer and takes it off the scene.
 */
#include "screens/building/menu/ContextMenuController.h"

#include "logic/core/Logger.h"
#include "logic/model/game/Game.h"
#include "screens/building/menu/ContextMenuButtonController.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/window/root/AdapterViewHelper.h"
#include "ui/window/root/ViewModel.h"
#include "ui/window/root/WindowManager.h"

ContextMenuController::ContextMenuController(std::shared_ptr<Model> model)
    : model_(std::move(model)), windowManager_(Game::getViewModel()->getWindowManager()) {
    windowManager_->contextMenuShowSignal.connect(this, &ContextMenuController::showContextMenu);
    windowManager_->contextMenuHideSignal.connect(this, &ContextMenuController::hideContextMenu);
}

ContextMenuController::~ContextMenuController() {
    // The signals belong to the window manager, which can outlive this object; without this they
    // would call into a destroyed controller.
    windowManager_->contextMenuShowSignal.disconnectAll(this);
    windowManager_->contextMenuHideSignal.disconnectAll(this);
}

void ContextMenuController::showContextMenu(const std::shared_ptr<ContextMenuState>& state) {
    if (auto* menu = loadLayout<BuildingContextMenu>(BuildingContextMenu::kLayout)) {
        menu->renderContextMenuState(*state, createContextMenuButtonVisitor());
        AdapterViewHelper::addSceneChild(menu);
        menus_.emplace(state, menu);
        LOG_INFO("Show context menu of %s", state->getTitle().c_str());
    }
}

void ContextMenuController::hideContextMenu(const std::shared_ptr<ContextMenuState>& state) {
    // The extracted entry holds its own reference, so the menu stays alive through
    // removeFromParent. A state with no menu gives an empty entry and only the log line.
    if (const auto entry = menus_.extract(state)) {
        entry.mapped()->removeFromParent();
    }
    LOG_INFO("Hide context menu of %s", state->getTitle().c_str());
}

std::shared_ptr<ContextMenuButtonVisitor> ContextMenuController::createContextMenuButtonVisitor() const {
    return std::make_shared<ContextMenuButtonController>(model_);
}
