/*
 * Draws a buff as a small cell and explains it, or any given text, in a framed popup. A press on a
 * cell loads the popup for its buff; both Load() overloads fill the view first and then meet in
 * frame(), which wraps it in a window and adds that to the running scene. The close button and the
 * end of the buff both lead to onCloseButtonPress(), which removes the window. The view listens to
 * the client's buffs from the loading of its layout until its destruction.
 */
#include "screens/inventory/BufInfoView.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr float kDescriptionMargin = 60;
constexpr engine::Color kTextColor{93, 53, 0};

}  // namespace

BufCell* BufCell::Load() {
    return loadLayout<BufCell>("BufCell");
}

void BufCell::bind(engine::Binder& layout) {
    layout.member("layerBackground", layerBackground_);
    layout.member("layerPicture", layerPicture_);
    layout.member("buttonCell", buttonCell_);
    layout.selector("onButtonPress", &BufCell::onButtonPress);
}

// A null buff leaves the old pictures standing, but the cell no longer reacts to presses.
void BufCell::setModel(mclient::BufModel* buff) {
    model_ = buff;
    if (model_) {
        loadDetails();
    }
}

void BufCell::loadDetails() {
    ContentManager& content = ContentManager::current();
    // Both layers are emptied first, so a cell that is given another buff does not pile up
    // pictures.
    layerPicture_->removeAllChildren();
    engine::Sprite* background = content.sprite(model_->isDebuf() ? "bg_debuff.png" : "bg_buff.png");
    background->setAnchor({});
    layerBackground_->removeAllChildren();
    layerBackground_->addChild(background);
    // Without a frame for the buff's picture, the cell shows just the background.
    if (content.spriteFrameInternal(model_->getBaseResouceName())) {
        engine::Sprite* picture = content.sprite(model_->getBaseResouceName());
        picture->setAnchor({});
        layerPicture_->addChild(picture);
    }
}

void BufCell::onButtonPress() {
    if (model_) {
        BufInfoView::Load(model_, buttonCell_->touchPriority());
    }
}

// The buff must not be null, since loadDetails() reads it at once. The result is null if the
// layout could not be loaded.
BufInfoView* BufInfoView::Load(mclient::BufModel* buff, int touchPriority) {
    auto* view = loadLayout<BufInfoView>("BufInfoView");
    if (!view) {
        return nullptr;
    }
    view->model_ = buff;
    view->loadDetails();
    return frame(view, touchPriority);
}

// Leaves model_ null, so the end of a buff never closes this form. The caller's header goes to its
// own label, while the name label gets the fixed caption.
BufInfoView* BufInfoView::Load(const std::string& header, const std::string& text, int touchPriority) {
    auto* view = loadLayout<BufInfoView>("BufInfoView");
    if (!view) {
        return nullptr;
    }
    view->setDescription(text);
    view->labelName_->setText(locString(kInformationText));
    view->timeLayer_->setVisible(false);
    view->labelHeader_->setText(header);
    view->labelHeader_->setVisible(true);
    view->spriteHeadGreen_->setVisible(false);
    view->spriteHeadMed_->setVisible(true);
    return frame(view, touchPriority);
}

BufInfoView* BufInfoView::frame(BufInfoView* view, int touchPriority) {
    AdvancedWindow* window = AdvancedWindow::createWindow(view, touchPriority);
    // Held weakly, so the view does not keep its own frame alive.
    view->window_ = window;
    window->getCloseButton()->addHandler(view, &BufInfoView::onCloseButtonPress);
    const engine::Size visible = engine::Director::instance().visibleSize();
    // Uses the view's final height, so the description must be set before: on a screen 640 high, a
    // view of 200 gives y = 320 - 100 = 220.
    window->setPosition({visible.width / 2, visible.height / 2 - view->contentSize().height / 2});
    // Mends a box that stood undimmed over the window that opened it, whose frame around it read as the box's own.
    window->darkenBackground();
    engine::Director::instance().runningScene()->addChild(window, kTopZOrder);
    window->coverWindowsShowingAsRim();
    return view;
}

BufInfoView::~BufInfoView() {
    // False if the layout never finished loading, in which case no listener was added.
    if (listening_) {
        Client::sharedInstance()->getBufs()->removeListener(this);
    }
}

void BufInfoView::bind(engine::Binder& layout) {
    layout.member("spriteHeadGreen", spriteHeadGreen_);
    layout.member("spriteHeadRed", spriteHeadRed_);
    layout.member("spriteHeadMed", spriteHeadMed_);
    layout.member("labelName", labelName_);
    layout.member("labelHeader", labelHeader_);
    layout.member("labelDescription", labelDescription_);
    layout.member("timeLayer", timeLayer_);
    layout.member("scaleSpriteBack", scaleSpriteBack_);
}

void BufInfoView::onLayoutLoaded() {
    timeLayer_->setLabel(locString(kEndsInText));
    timeLayer_->setFontColor(kTextColor);
    // Needed before any text is set, because setDescription() sizes the box by the height of the
    // wrapped text.
    labelDescription_->setWrapWidth(labelDescription_->parent()->contentSize().width);
    labelDescription_->setAlignment(engine::TextAlign::Center);
    Client::sharedInstance()->getBufs()->addListener(this);
    listening_ = true;
    // Both Load() overloads build on this state: they show the head they need, and the plain form
    // also hides the green one.
    spriteHeadRed_->setVisible(false);
    spriteHeadMed_->setVisible(false);
    labelHeader_->setVisible(false);
}

// Fits the box to the text. If text and margin need 200 and the back is 150 high, growth is 50:
// the back becomes 200, and the view gets 50 taller and moves up by 50. A short text gives a
// negative growth and shrinks it. Growth is measured from the current height, so repeated calls do
// not add up.
void BufInfoView::setDescription(const std::string& text) {
    labelDescription_->setText(text);
    const float needed = labelDescription_->contentSize().height + scaled(kDescriptionMargin);
    const float growth = needed - scaleSpriteBack_->preferredSize().height;
    scaleSpriteBack_->setPreferredSize({scaleSpriteBack_->preferredSize().width, needed});
    setContentSize({contentSize().width, contentSize().height + growth});
    setPosition({position().x, position().y + growth});
}

void BufInfoView::loadDetails() {
    setDescription(model_->getDescription());
    labelName_->setText(model_->getTitle());
    // The expiry is passed as a point in time, not as a remaining duration.
    timeLayer_->setTime(model_->getExpiredTime(), TimeLayer::TimeType::Deadline);
    spriteHeadGreen_->setVisible(!model_->isDebuf());
    spriteHeadRed_->setVisible(model_->isDebuf());
}

void BufInfoView::onRemoveBuf(mclient::BufModel* buff) {
    // Compared by id, so a different object for the same buff also closes the popup.
    if (model_ && buff->getId() == model_->getId()) {
        onCloseButtonPress();
    }
}

void BufInfoView::onCloseButtonPress() {
    // The strong reference keeps the window alive until removeFromParent() has returned. A
    // repeated close after the window is gone gets null and does nothing.
    if (const engine::Ref<AdvancedWindow> window = window_.get()) {
        window->removeFromParent();
    }
}
