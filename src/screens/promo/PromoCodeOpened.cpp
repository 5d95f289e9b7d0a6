/*
 * Shows what a promo code's product contains, in a window with a light that turns behind the
 * content. openWindow() loads the layout, fills it for the product, puts it in a window and only
 * then starts the light, which needs the content to have a parent. The contents line is built as
 * markup by contentsOf() and drawn by a label made at run time. Both the OK button and the
 * window's own hidden close button lead to onButtonExitPress().
 */
#include "screens/promo/PromoCodeOpened.h"

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/FormatText.h"
#include "logic/model/shop/ResourceShopItem.h"
#include "logic/rules/LocString.h"
#include "screens/promo/PromoGoods.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kHead1Text{42182701};
constexpr TextId kHead2Text{42182716};
constexpr TextId kOkText{40175125};
constexpr int kWindowPriority = kFirstTouchPriority + 59;
constexpr int kControlPriority = kFirstTouchPriority + 49;
// Far below ordinary orders, so the light is drawn before its siblings.
constexpr int kLightZOrder = -100500;
constexpr float kLightTurnSeconds = 10;
constexpr float kLightTurnDegrees = 180;
constexpr engine::Color kContentsColor{255, 255, 255};

}  // namespace

AdvancedWindow* PromoCodeOpened::openWindow(int64_t productId) {
    PromoCodeOpened* content = load();
    content->setProductID(productId);
    AdvancedWindow* window = AdvancedWindow::createWindow(content, kWindowPriority);
    window->getCloseButton()->addHandler(content, &PromoCodeOpened::onButtonExitPress);
    window->getCloseButton()->setTouchPriority(kControlPriority);
    // The handler stays attached, but with the button out of sight OK is the way to close.
    window->getCloseButton()->setVisible(false);
    promo::showWindow(*window);
    content->window_ = window;
    // Has to follow showWindow(): without a parent, startRotateLight() hides the light instead of
    // turning it.
    content->startRotateLight();
    return window;
}

PromoCodeOpened* PromoCodeOpened::load() {
    return loadLayout<PromoCodeOpened>("PromoCodeOpened");
}

PromoCodeOpened::~PromoCodeOpened() = default;

void PromoCodeOpened::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("spriteBackLight", spriteBackLight_);
    layout.member("labelHead1", labelHead1_);
    layout.member("labelHead2", labelHead2_);
    layout.member("labelName", labelName_);
    layout.member("layerIcon", layerIcon_);
    layout.member("layerContain", layerContain_);
    layout.member("buttonOK", buttonOK_);
    layout.selector("onButtonOKPress", &PromoCodeOpened::onButtonOKPress);
}

void PromoCodeOpened::onLayoutLoaded() {
    labelHead1_->setText(locString(kHead1Text));
    labelHead2_->setText(locString(kHead2Text));
    buttonOK_->setTouchPriority(kControlPriority);
    buttonOK_->setTitleFont(fonts::kLargeShadow);
    buttonOK_->setTitle(locString(kOkText));
}

// An unknown product gives an empty string. Base and bonus gems are added into one number: base
// 100 and bonus 20 give "[img=mini_gem]120 ". A sum of zero or less leaves the gems out, and a
// linked object is listed only if its type is OT_ITEM. Each part ends with a space, which
// separates the two.
std::string PromoCodeOpened::contentsOf(int64_t productId) {
    const mclient::ResourceShopItem* item = promo::productOf(productId);
    if (!item) {
        return {};
    }
    std::string contents;
    if (const int gems = item->base + item->bonus; gems > 0) {
        contents += formatText("[img=mini_gem]%d ", gems);
    }
    if (item->linked.type() == cm::OT_ITEM) {
        contents += formatText("[OT=%d,spec=%lld,count=%d] ", static_cast<int>(cm::OT_ITEM),
                               static_cast<long long>(item->linked.spec()), static_cast<int>(item->linked.count()));
    }
    return contents;
}

void PromoCodeOpened::setProductID(int64_t productId) {
    labelName_->setText("");
    layerIcon_->removeAllChildren();
    // For an unknown product the name and picture stay empty, and no contents line is made.
    if (!promo::productOf(productId)) {
        return;
    }
    labelName_->setText(promo::productTitle(productId));
    promo::showProductPicture(productId, *layerIcon_);

    LabelExtension* contents = LabelExtension::create();
    contents->setContentSize(layerContain_->contentSize());
    contents->setFontColor(kContentsColor);
    contents->setAlignment(engine::TextAlign::Center);
    contents->setFont(fonts::kLarge);
    contents->setString(contentsOf(productId));
    // Makes the centre anchor below count, so that the label sits in the middle of its layer.
    contents->setIgnoresAnchor(false);
    contents->setAnchor({0.5f, 0.5f});
    contents->setPosition(layerContain_->contentSize().center());
    layerContain_->addChild(contents);
}

void PromoCodeOpened::startRotateLight() {
    if (!parent()) {
        spriteBackLight_->setVisible(false);
        return;
    }
    // Behind everything else of the window's content, but above the frame's ground, which would hide it.
    spriteBackLight_->setZOrder(kLightZOrder);
    // Ends an earlier turn first; two rotations on one sprite would add up and double the speed.
    stopRotateLight();
    // Each round adds 180 degrees in 10 seconds, so the light makes a full turn in 20 seconds and
    // goes on without a jump.
    rotation_ = engine::action::repeatForever(engine::action::rotateBy(kLightTurnSeconds, kLightTurnDegrees));
    spriteBackLight_->runAction(rotation_);
}

// Stops the remembered turn and forgets it. When none is remembered, as on the first start, it
// stops whatever actions run on the light.
void PromoCodeOpened::stopRotateLight() {
    if (const engine::Ref<engine::Action> running = std::exchange(rotation_, nullptr)) {
        spriteBackLight_->stopAction(running);
    } else {
        spriteBackLight_->stopAllActions();
    }
}

void PromoCodeOpened::onButtonExitPress() {
    if (const engine::Ref<AdvancedWindow> window = window_.lock()) {
        window->removeFromParent();
    }
    window_ = nullptr;
}
