/*
 * Puts a city state's window on the scene and ties its closing to a handler of the state. Centred
 * and framed windows take separate paths, but both record the window in `window_`, from which
 * `onLeave` takes it down.
 */
#include "screens/city/CityWindowState.h"

#include "engine/control/Button.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/TextureWindow.h"

void CityWindowState::onLeave() {
    // Emptying the field first makes `getWindow()` null during the teardown, while the local
    // reference keeps the window alive; a second call does nothing.
    const engine::Ref<engine::Node> window = std::exchange(window_, nullptr);
    if (auto* closable = dynamic_cast<TextureWindowLayer*>(window.get())) {
        closable->getCloseSignal().disconnect(this, &CityState::clickClose);
    }
    if (window) {
        window->removeFromParent();
    }
}

void CityWindowState::showCentred(engine::Node* window) {
    showInMiddle(window);
    // Must come after `showInMiddle`: `keepClear` returns at once for a window without a parent.
    keepClearOfHud(*window);
}

void CityWindowState::showInMiddle(engine::Node* window) {
    window_ = window;
    window->setIgnoresAnchor(false);
    window->setPosition(cityView_->getScreenCenterPoint());
    if (auto* closable = dynamic_cast<TextureWindowLayer*>(window)) {
        closable->getCloseSignal().connect(this, &CityState::clickClose);
    }
    cityView_->getNodeScreenCenter()->addChild(window);
}

AdvancedWindow* CityWindowState::showFramed(engine::Node* content, engine::Node* parent) {
    AdvancedWindow* frame = AdvancedWindow::createWindow(content, kWindowTouchPriority);
    showFrame(frame, parent);
    return frame;
}

// Sets no position and does not call `keepClearOfHud`.
void CityWindowState::showFrame(AdvancedWindow* frame, engine::Node* parent) {
    window_ = frame;
    frame->getCloseButton()->addHandler(this, &CityState::offInfo);
    frame->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    parent->addChild(frame);
}

void CityWindowState::keepClearOfHud(engine::Node& window) {
    hudClearance::keepClear(window, cityView_->getHud());
}
