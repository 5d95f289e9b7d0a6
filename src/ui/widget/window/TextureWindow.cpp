/*
 * Carries the frame of a window through its life, registering with WindowManagerOld and playing a
 * sound when it is made, and undoing the one and playing another when it is destroyed. It doesn't
 * remove itself: onCloseButtonPress emits closeRequested, which the TextureWindowLayer that took
 * the frame passes on as its own close signal. The layout binds the visible parts, then
 * onLayoutLoaded adds the backdrop, the inner area and the touch blocker, and resizing needs all
 * of these in place.
 */
#include "ui/widget/window/TextureWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/platform/SoundMgr.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/Backgrounds.h"
#include "ui/widget/window/FrameStack.h"
#include "ui/widget/window/ModalView.h"

TextureWindow* TextureWindow::load() {
    return loadLayout<TextureWindow>("TextureWindow");
}

TextureWindow::TextureWindow() {
    SoundMgr::sharedInstance()->playEffect(Sounds::OpenWindow);
    WindowManagerOld::current().registerWindow(this);
}

TextureWindow::~TextureWindow() {
    // blocker_ exists only once the layout has loaded.
    if (blocker_) {
        blocker_->resume();
    }
    WindowManagerOld::current().unregisterWindow(this);
    SoundMgr::sharedInstance()->playEffect(Sounds::CloseWindow);
    engine::Texture::dropUnused();
}

void TextureWindow::onEnter() {
    Layer::onEnter();
    FrameStack::enter(*this, {closeButton_, headerSprite_, headerLabel_});
}

void TextureWindow::onExit() {
    Layer::onExit();
    FrameStack::exit(*this);
}

void TextureWindow::bind(engine::Binder& layout) {
    layout.member("headerSprite", headerSprite_);
    layout.member("headerLabel", headerLabel_);
    layout.member("frameSprite", frameSprite_);
    layout.member("closeButton", closeButton_);
    layout.optionalMember("textureSprite", textureSprite_);
    layout.selector("onCloseButtonPress", &TextureWindow::onCloseButtonPress);
}

void TextureWindow::onLayoutLoaded() {
    setIgnoresAnchor(false);
    closeButton_->setTouchPriority(0);
    backdrop_ = GraphicUtils::createDarkenBackgroundLayer();
    backdrop_->setPosition(contentSize().center());
    addChild(backdrop_, kBottomZOrder);
    initWindow();
    updateBackground();
}

void TextureWindow::initWindow() {
    area_ = engine::create<engine::Layer>();
    area_->setContentSize(contentSize());
    addChild(area_);
    setTextHeader("");
    blocker_ = GraphicUtils::ModalView::create(area_, 0);
    // A tap outside area_ goes the same way as the close button, so disableCloseOnBackClick stops
    // it too.
    blocker_->setOnOut({this, &TextureWindow::onCloseButtonPress, engine::Control::kTouchUpInside});
    // Mends a tap on the header's ribbon, which stands over the top edge, closing the window.
    blocker_->addInside(headerSprite_);
}

void TextureWindow::updateBackground() {
    // The total for both sides: a frame of 300 by 200 gets a ground of 280 by 180, which leaves 10
    // on each side when centred.
    constexpr float kFrameWidths = 20;
    if (textureSprite_) {
        const engine::Size frame = frameSprite_->contentSize();
        textureSprite_->setContentSize({frame.width - kFrameWidths, frame.height - kFrameWidths});
    }
}

void TextureWindow::onCloseButtonPress() {
    if (closingEnabled_) {
        // A listener may remove the window during the emit, so it has to outlive this call.
        keepUntilFrameEnd();
        closeRequested.emit();
    }
}

void TextureWindow::keyBackClicked() {
    // The owner is asked even when closing is disabled, so its pages can still be turned back.
    if (owner_ && owner_->stepBack()) {
        return;
    }
    onCloseButtonPress();
}

void TextureWindow::setTextHeader(const std::string& text) {
    headerLabel_->setText(text);
    FrameStack::setVisible(*this, *headerLabel_, !text.empty());
    FrameStack::setVisible(*this, *headerSprite_, !text.empty());
}

void TextureWindow::lowerHeader(float distance) {
    headerSprite_->setPositionY(headerSprite_->position().y - distance);
    headerLabel_->setPositionY(headerLabel_->position().y - distance);
}

void TextureWindow::setFrameSize(engine::Size size) {
    // Measured before the size changes. Growing from 300 by 200 to 400 by 260 gives (100, 60): the
    // header moves by (50, 60) to stay in the middle of the top, and the close button by the full
    // (100, 60) to keep to its corner.
    const engine::Point grown{size.width - contentSize().width, size.height - contentSize().height};
    setContentSize(size);
    for (Node* top : std::initializer_list<Node*>{headerSprite_, headerLabel_}) {
        top->setPosition(top->position() + engine::Point{grown.x / 2, grown.y});
    }
    closeButton_->setPosition(closeButton_->position() + grown);
    frameSprite_->setPreferredSize(size);
    frameSprite_->setPosition(size.center());
    if (textureSprite_) {
        textureSprite_->setPosition(size.center());
    }
    // Reads the size of frameSprite_, so it has to follow the resize above.
    updateBackground();
    backdrop_->setPosition(size.center());
    area_->setContentSize(size);
}

void TextureWindow::coverWindowsUnder() {
    engine::Node* window = parent();
    const std::optional<engine::Rect> under = FrameStack::coveredBox(*this);
    const engine::Rect box = worldBoundingBox();
    // The window is placed in its parent's space, so both ancestors are needed, and an empty box
    // would make the scaling below divide by zero.
    if (!window || !window->parent() || !under || box.size.width <= 0 || box.size.height <= 0) {
        return;
    }
    const engine::Size own = contentSize();
    // The covered size is on the screen's scale and is converted to this frame's own: a frame 300
    // wide that shows as 150 has to become 400 to cover 200. Rounding up leaves no sliver
    // uncovered, and the frame never shrinks.
    const engine::Size size{std::max(own.width, std::ceil(under->size.width * own.width / box.size.width)),
                            std::max(own.height, std::ceil(under->size.height * own.height / box.size.height))};
    if (size != own) {
        const engine::Point grown{(size.width - own.width) / 2, (size.height - own.height) / 2};
        for (const auto& child : window->children()) {
            if (child.get() != this) {
                child->setPosition(child->position() + grown);
            }
        }
        window->setContentSize(size);
        setFrameSize(size);
        // Puts the frame's lower left corner on the window's origin, whether or not its position
        // counts from the anchor.
        setPosition(ignoresAnchor() ? engine::Point{} : anchorInPoints());
    }
    // Over the middle of what it covers.
    const engine::Point centre = window->parent()->toLocal(toWorld(contentSize().center()));
    window->setPosition(window->position() + window->parent()->toLocal(under->center()) - centre);
}

void TextureWindow::hideCloseButton() {
    FrameStack::setVisible(*this, *closeButton_, false);
}

void TextureWindow::cancelDarkenBackground() {
    backdrop_->setVisible(false);
}

// A layout may set the next three before the members are bound.

void TextureWindow::setTouchPriority(int priority) {
    Layer::setTouchPriority(priority);
    // initWindow creates blocker_ after closeButton_ is bound, so this one check covers both.
    if (blocker_) {
        addTouchDelegate(priority);
        setTouchPriorityCloseButton(priority);
    }
}

void TextureWindow::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    if (closeButton_) {
        closeButton_->setTouchEnabled(enabled);
    }
}

void TextureWindow::setZOrder(int zOrder) {
    for (Node* part : std::initializer_list<Node*>{frameSprite_, headerSprite_, headerLabel_, closeButton_}) {
        if (part) {
            part->setZOrder(zOrder);
        }
    }
}

void TextureWindow::setTouchPriorityCloseButton(int priority) {
    closeButton_->setTouchPriority(priority);
}

void TextureWindow::addTouchDelegate(int priority) {
    blocker_->listenAt(priority);
}

TextureWindowLayer::~TextureWindowLayer() {
    // The weak reference is empty if the frame went first. A frame that lives on must lose both
    // its ways back to this layer: the signal and the owner_ that the back key asks.
    if (window_) {
        window_->closeRequested.disconnect(connection_);
        window_->owner_ = nullptr;
    }
}

void TextureWindowLayer::assignTextureWindow(TextureWindow* window) {
    if (window_) {
        window_->closeRequested.disconnect(connection_);
        window_->owner_ = nullptr;
    }
    window_ = window;
    window->owner_ = this;
    // Kept as a member because disconnecting needs the same delegate again.
    connection_ = {this, &TextureWindowLayer::closeSignal};
    window->closeRequested.connect(connection_);
}
