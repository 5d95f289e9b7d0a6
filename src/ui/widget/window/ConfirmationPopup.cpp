#include "ui/widget/window/ConfirmationPopup.h"

#include "engine/control/Button.h"
#include "logic/model/window/WindowManagerOld.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

ConfirmationPopup::~ConfirmationPopup() {
    if (opened_) {
        WindowManagerOld::current().setConfirmWindowOpened(false);
    }
}

void ConfirmationPopup::close() {
    keepUntilFrameEnd();
    closeCallback_.invoke();
    removeFromParent();
}

void ConfirmationPopup::frame(engine::Layer* background) {
    opened_ = true;
    WindowManagerOld::current().setConfirmWindowOpened(true);

    // The frame is only the background, so that it does not hold the content that holds it.
    AdvancedWindow* window = AdvancedWindow::createWithSize(contentSize(), kWindowTouchPriority);
    window->getCloseButton()->setVisible(false);
    window->setPosition({contentSize().width / 2, 0});
    background->addChild(window, -1);
    window_ = window;

    setAnchor({0.5f, 0.7f});
    setIgnoresAnchor(false);
    setZOrder(kTopZOrder);
}
