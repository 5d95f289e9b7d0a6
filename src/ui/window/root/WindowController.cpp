/*
 * Turns the window manager's added and removed signals into windows on the screen, and keeps
 * touches with the top one. Showing builds a window from its state, takes touches from the HUD and
 * the windows already up, attaches the new one and files it in `windows_`. Hiding takes that entry
 * out and hands touches back.
 */
#include "ui/window/root/WindowController.h"

#include "logic/core/Logger.h"
#include "logic/model/window/MainView.h"
#include "logic/model/window/RootView.h"
#include "logic/ports/TutorialHooks.h"
#include "ui/window/ManageableView.h"
#include "ui/window/TouchUtility.h"
#include "ui/window/root/AdapterViewHelper.h"
#include "ui/window/root/PlacedWindow.h"
#include "ui/window/root/ViewModel.h"
#include "ui/window/root/WindowManager.h"

namespace {

void endActivations(engine::Node& node) {
    if (auto* view = dynamic_cast<ManagerActivation*>(&node)) {
        view->endActivation();
    }
    // Walks a copy of the child list, so the loop holds even if ending an activation changes the
    // list.
    for (engine::Node* child : std::vector(node.children())) {
        endActivations(*child);
    }
}

}  // namespace

WindowController::WindowController(const std::shared_ptr<ViewModel>& viewModel)
    : windowManager_(viewModel->getWindowManager()) {
    windowManager_->windowStateAddedSignal.connect(this, &WindowController::showWindow);
    windowManager_->windowStateRemovedSignal.connect(this, &WindowController::hideWindow);
}

WindowController::~WindowController() {
    // The manager is shared and may outlive this controller, so its signals must let go of it
    // here.
    windowManager_->windowStateAddedSignal.disconnectAll(this);
    windowManager_->windowStateRemovedSignal.disconnectAll(this);
}

void WindowController::showWindow(const std::shared_ptr<WindowState>& state) {
    const auto window = builder_.createWindow(state);
    if (!window) {
        LOG_ERROR("Can't build window %s", state->getTypeString().c_str());
        return;
    }
    touchDisableHud();
    // Runs before the new window enters `windows_`, so the new one keeps its touches.
    touchDisableWindows();
    AdapterViewHelper::addNodeCenterChild(window);
    if (RootView* root = RootView::current(); root && window->parent()) {
        root->placeWindow(*window);
    }
    if (auto* placed = dynamic_cast<PlacedWindow*>(window.get()); placed && window->parent()) {
        placed->windowPlaced();
    }
    windows_.emplace(state, window);
    LOG_INFO("Show window %s", state->getTypeString().c_str());
}

void WindowController::hideWindow(const std::shared_ptr<WindowState>& state) {
    // Taken out first, so that the top-window search and the `empty()` check see only the windows
    // that remain. The entry still holds the window while its activations end.
    const auto entry = windows_.extract(state);
    if (!entry) {
        LOG_ERROR("Can't hide window %s", state->getTypeString().c_str());
        return;
    }
    entry.mapped()->removeFromParent();
    endActivations(*entry.mapped());
    touchEnableTopWindow();
    if (windows_.empty()) {
        touchEnableHud();
    }
    LOG_INFO("Hide window %s", state->getTypeString().c_str());
}

void WindowController::touchDisableHud() {
    TouchUtility::touchDisableRecursive(MainView::sharedInstance()->getRootView());
    TutorialHooks::get().enableOverlayTouches();
}

void WindowController::touchEnableHud() {
    TouchUtility::touchEnableRecursive(MainView::sharedInstance()->getRootView());
}

void WindowController::touchDisableWindows() {
    for (const auto& [state, window] : windows_) {
        TouchUtility::touchDisableRecursive(window);
    }
}

void WindowController::touchEnableTopWindow() {
    // A top state whose window was never built has no entry, and nothing is enabled.
    if (const auto top = windows_.find(windowManager_->getTopWindowState()); top != windows_.end()) {
        TouchUtility::touchEnableRecursive(top->second);
    }
}
