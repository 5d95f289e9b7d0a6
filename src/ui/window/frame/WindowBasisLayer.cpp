#include "ui/window/frame/WindowBasisLayer.h"

#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/FrameStack.h"
#include "ui/widget/window/ModalView.h"
#include "ui/window/frame/WindowTabPanel.h"

namespace {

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
    if (manager_) {
        manager_->closeWindow();
    }
}

void WindowBasisLayer::onEnter() {
    Layer::onEnter();
    removeBlackoutTouchDelegate();
    addBlackoutTouchDelegate();
    WindowManagerOld::current().registerWindow(this);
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
    closeButton_->clickSignal.disconnect(manager_.get(), &WindowBasisManager::closeWindow);
}

void WindowBasisLayer::renderWindow() {
    const WindowBasisData& data = *manager_->getData();
    FrameStack::setVisible(*this, *headerSprite_, data.titleSet);
    FrameStack::setVisible(*this, *headerLabel_, data.titleSet);
    if (data.titleSet) {
        headerLabel_->setText(graphics_.getLocalizedString(data.titleId));
    }
    setCloseButtonVisible(data.closeButtonVisible);
}

void WindowBasisLayer::addBlackout() {
    auto* blackout = engine::create<engine::ColorLayer>(kBlackout, engine::Director::instance().visibleSize());
    blackout->setIgnoresAnchor(false);
    blackout->setPosition({contentSize().width / 2, contentSize().height / 2});
    addChild(blackout, kBottomZOrder);
}

void WindowBasisLayer::addBlackoutTouchDelegate() {
    blocker_ = GraphicUtils::ModalView::create(this, kWindowTouchPriority);
    blocker_->setOnOut({this, &WindowBasisLayer::emitCloseWindow});
}

void WindowBasisLayer::removeBlackoutTouchDelegate() {
    if (blocker_) {
        blocker_->resume();
        // The dispatcher may hold the blocker a little longer, and the blocker is not to hold the frame.
        blocker_->setBase(nullptr);
        blocker_.reset();
    }
}
