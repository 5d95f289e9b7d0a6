/*
 * Draws a window's frame with its header, close button and tabs, and passes requests to close on
 * to the manager. While the frame is on the scene it holds a touch blocker and is registered as a
 * window; leaving the scene undoes both. Binding a manager sets the tabs, the title and the
 * visibility of the close button. The frame can also grow to hide a covered window that would show
 * around its edges, and moves its parts to match.
 */
#include "ui/window/frame/WindowBasisLayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/FrameStack.h"
#include "ui/widget/window/ModalView.h"
#include "ui/window/frame/WindowTabPanel.h"

namespace {

// An alpha of 170 out of 255 makes it about two thirds opaque.
constexpr engine::Rgba kBlackout{0, 0, 0, 170};

}  // namespace

void WindowBasisLayer::bind(engine::Binder& layout) {
    layout.member("closeButton", closeButton_);
    layout.member("headerSprite", headerSprite_);
    layout.member("headerLabel", headerLabel_);
    layout.member("titledBorder", titledBorder_);
    layout.member("plainBorder", plainBorder_);
    layout.member("tabPanel", tabPanel_);
}

void WindowBasisLayer::emitCloseWindow() {
    // The blocker lives as long as the frame is on the scene, with or without a manager, so there
    // may be nobody to tell.
    if (manager_) {
        manager_->closeWindow();
    }
}

void WindowBasisLayer::onEnter() {
    Layer::onEnter();
    // Clears a blocker that may be left over, so that the frame never holds two.
    removeBlackoutTouchDelegate();
    addBlackoutTouchDelegate();
    WindowManagerOld::current().registerWindow(this);
    // Skipped as long as no layout has been bound, since the nodes passed on would be null.
    if (closeButton_) {
        FrameStack::enter(*this, {closeButton_, headerSprite_, headerLabel_, titledBorder_}, {plainBorder_});
    }
}

void WindowBasisLayer::onExit() {
    Layer::onExit();
    removeBlackoutTouchDelegate();
    WindowManagerOld::current().unregisterWindow(this);
    FrameStack::exit(*this);
}

void WindowBasisLayer::setCloseButtonVisible(bool visible) {
    FrameStack::setVisible(*this, *closeButton_, visible);
}

void WindowBasisLayer::processManagerAssignment() {
    tabPanel_->setManager(manager_->getTabPanelManager());
    renderWindow();
    closeButton_->clickSignal.connect(manager_.get(), &WindowBasisManager::closeWindow);
}

void WindowBasisLayer::processManagerDeassignment() {
    // Must name the same manager that was connected; otherwise the button would keep calling the
    // old one.
    closeButton_->clickSignal.disconnect(manager_.get(), &WindowBasisManager::closeWindow);
}

void WindowBasisLayer::renderWindow() {
    const WindowBasisData& data = *manager_->getData();
    FrameStack::setVisible(*this, *headerSprite_, data.titleSet);
    FrameStack::setVisible(*this, *headerLabel_, data.titleSet);
    // Without a title the label is hidden, so its old text can stay.
    if (data.titleSet) {
        headerLabel_->setText(graphics_.getLocalizedString(data.titleId));
    }
    setCloseButtonVisible(data.closeButtonVisible);
}

void WindowBasisLayer::addBlackout() {
    auto* blackout = engine::create<engine::ColorLayer>(kBlackout, engine::Director::instance().visibleSize());
    // With the anchor in use, the position below places the layer by its anchor point, at the
    // middle of the frame.
    blackout->setIgnoresAnchor(false);
    blackout->setPosition({contentSize().width / 2, contentSize().height / 2});
    addChild(blackout, kBottomZOrder);
    // Remembered so that the layer can be moved when the frame grows.
    blackout_ = blackout;
}

void WindowBasisLayer::coverWindowsShowingAsRim() {
    const std::optional<engine::Rect> under = FrameStack::coveredBox(*this);
    const engine::Rect box = worldBoundingBox();
    const engine::Size own = contentSize();
    // The box sizes are divisors further down, so a frame without extent is left as it is.
    if (!under || box.size.width <= 0 || box.size.height <= 0 || own.width <= 0 || own.height <= 0) {
        return;
    }
    // Only the part on the screen decides whether a rim shows; the growth below still uses the
    // whole covered box.
    const engine::Rect covered = under->intersection({{}, engine::Director::instance().visibleSize()});
    if (!FrameStack::showsAsRim(covered, box)) {
        return;
    }
    // Around its own centre, so that the window's content, which lies beside the frame, stays inside it.
    const engine::Point centre = box.center();
    // Takes the farther side from the centre and converts it from world units to the frame's own.
    // Say the frame is 400 wide, drawn 800 wide around x = 500, over a window from 80 to 940. The
    // sides are 420 and 440 away, and 440 * 400 / 800 = 220, so the new width is 440 and dx is 40.
    // In the world that spans 60 to 940.
    const float halfWidth = std::max(centre.x - under->minX(), under->maxX() - centre.x) * own.width / box.size.width;
    const float halfHeight =
        std::max(centre.y - under->minY(), under->maxY() - centre.y) * own.height / box.size.height;
    // Rounded up so that no fraction of the covered window stays visible, and never smaller than
    // before.
    const engine::Size grown{std::max(own.width, std::ceil(2 * halfWidth)),
                             std::max(own.height, std::ceil(2 * halfHeight))};
    const float dx = grown.width - own.width;
    const float dy = grown.height - own.height;
    if (dx <= 0 && dy <= 0) {
        return;
    }
    setContentSize(grown);
    if (parent()) {
        // The new size can shift the centre on the screen. Both centres are converted to the
        // parent's units, and their difference moves the frame back.
        setPosition(position() + parent()->toLocal(centre) - parent()->toLocal(toWorld(grown.center())));
    }
    for (engine::NineSlice* border : {titledBorder_.get(), plainBorder_.get()}) {
        border->setContentSize(grown);
        // The middle of the frame moved by half the growth in its own units: for dx = 40 the
        // borders go 20 to the right.
        border->setPosition(border->position() + engine::Point{dx / 2, dy / 2});
    }
    // The title and the close button keep to the top, the tabs to the top left.
    for (engine::Node* top : std::initializer_list<engine::Node*>{headerSprite_, headerLabel_}) {
        top->setPosition(top->position() + engine::Point{dx / 2, dy});
    }
    closeButton_->setPosition(closeButton_->position() + engine::Point{dx, dy});
    tabPanel_->setPosition(tabPanel_->position() + engine::Point{0, dy});
    if (blackout_) {
        // Keeps the same half step as the borders, so the layer stays around the frame's middle.
        blackout_->setPosition(blackout_->position() + engine::Point{dx / 2, dy / 2});
    }
}

void WindowBasisLayer::addBlackoutTouchDelegate() {
    blocker_ = GraphicUtils::ModalView::create(this, kWindowTouchPriority);
    blocker_->setOnOut({this, &WindowBasisLayer::emitCloseWindow});
}

void WindowBasisLayer::removeBlackoutTouchDelegate() {
    // Without a blocker there is nothing to do, which lets onEnter call this first.
    if (blocker_) {
        blocker_->resume();
        // The dispatcher may hold the blocker a little longer, and the blocker is not to hold the frame.
        blocker_->setBase(nullptr);
        blocker_.reset();
    }
}
