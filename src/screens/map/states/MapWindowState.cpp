/*
 * Keeps the reference to a state's one window, from showFramed or holdWindow until onLeave, so
 * that derived states need no cleanup of their own for it.
 */
#include "screens/map/states/MapWindowState.h"

#include "engine/control/Button.h"
#include "screens/city/HudClearance.h"
#include "screens/map/MapView.h"
#include "ui/widget/window/AdvancedWindow.h"

void MapWindowState::onLeave() {
    // The exchange clears window_ first, while the local reference keeps the node alive through
    // its removal.
    if (const engine::Ref<engine::Node> window = std::exchange(window_, nullptr)) {
        window->removeFromParent();
    }
}

AdvancedWindow* MapWindowState::showFramed(engine::Node* content, engine::Node* parent) {
    AdvancedWindow* frame = AdvancedWindow::createWindow(content, kWindowTouchPriority);
    frame->getCloseButton()->addHandler(this, &MapState::offInfo);
    frame->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    window_ = frame;
    parent->addChild(frame);
    return frame;
}

void MapWindowState::keepClearOfHud(engine::Node& window) {
    hudClearance::keepClear(window, mapView->getHudAround());
}
