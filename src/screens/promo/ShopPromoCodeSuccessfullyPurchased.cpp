/*
 * Shows a bought or received code in a window of its own, from which it can be copied or the list
 * of codes opened. openWindow() loads the content, fills it through setCode(), wraps it in a
 * window and shows that. The code is kept only as the text of labelCode_, which is also what the
 * copy button reads. The close button and the link both end in onButtonExitPress(), which reaches
 * the window through window_.
 */
#include "screens/promo/ShopPromoCodeSuccessfullyPurchased.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/StringUtils.h"
#include "logic/rules/LocString.h"
#include "screens/promo/PromoCodesTable.h"
#include "screens/promo/PromoGoods.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kHeadText{42170190};
constexpr TextId kExplanationText{42170202};
constexpr TextId kGoToText{1066266};
constexpr int kWindowPriority = kFirstTouchPriority + 69;
constexpr int kControlPriority = kFirstTouchPriority + 59;

}  // namespace

AdvancedWindow* ShopPromoCodeSuccessfullyPurchased::openWindow(int64_t productId, const std::string& code) {
    ShopPromoCodeSuccessfullyPurchased* content = load();
    content->setCode(productId, code);
    AdvancedWindow* window = AdvancedWindow::createWindow(content, kWindowPriority);
    // The close button belongs to the window but its press is handled by the content, which alone
    // knows what closing involves.
    window->getCloseButton()->addHandler(content, &ShopPromoCodeSuccessfullyPurchased::onButtonExitPress);
    window->getCloseButton()->setTouchPriority(kControlPriority);
    promo::showWindow(*window);
    // Held weakly, so that the content does not keep alive the window that it sits in. Until this
    // is set, onButtonExitPress() has no window to remove.
    content->window_ = window;
    return window;
}

ShopPromoCodeSuccessfullyPurchased* ShopPromoCodeSuccessfullyPurchased::load() {
    return loadLayout<ShopPromoCodeSuccessfullyPurchased>("ShopPromoCodeSuccessfullyPurchased");
}

void ShopPromoCodeSuccessfullyPurchased::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("labelHead", labelHead_);
    layout.member("layerIcon", layerIcon_);
    layout.member("labelName", labelName_);
    layout.member("labelCode", labelCode_);
    layout.member("buttonHideCopy", buttonHideCopy_);
    layout.member("labelText", labelText_);
    layout.member("buttonLink", buttonLink_);
    layout.selector("onButtonCopyPress", &ShopPromoCodeSuccessfullyPurchased::onButtonCopyPress);
    layout.selector("onButtonLinkPress", &ShopPromoCodeSuccessfullyPurchased::onButtonLinkPress);
}

void ShopPromoCodeSuccessfullyPurchased::onLayoutLoaded() {
    labelHead_->setText(locString(kHeadText));
    labelCode_->setText("");
    labelText_->setText(locString(kExplanationText));
    buttonHideCopy_->setTouchPriority(kControlPriority);
    buttonLink_->setTouchPriority(kControlPriority);
    buttonLink_->setTitleFont(fonts::kLargeShadow);
    buttonLink_->setTitle(locString(kGoToText));
}

void ShopPromoCodeSuccessfullyPurchased::setCode(int64_t productId, const std::string& code) {
    // A copy of the title, because toUpperCase() changes the string in place.
    std::string name = promo::productTitle(productId);
    StringUtils::toUpperCase(name);
    labelName_->setText(name);
    promo::showProductPicture(productId, *layerIcon_);
    labelCode_->setText(code);
}

void ShopPromoCodeSuccessfullyPurchased::onButtonCopyPress() {
    promo::copyCode(labelCode_->text());
}

void ShopPromoCodeSuccessfullyPurchased::onButtonLinkPress() {
    if (buttonLink_->isEnabled()) {
        // Disabled at the first press, so that a second one does not ask for the list again while
        // the screen changes.
        buttonLink_->setEnabled(false);
        PromoCodesTable::open();
        onButtonExitPress();
    }
}

void ShopPromoCodeSuccessfullyPurchased::onButtonExitPress() {
    // lock() gives null when the window is already gone, and there is then nothing to remove.
    if (const engine::Ref<AdvancedWindow> window = window_.lock()) {
        window->removeFromParent();
    }
    window_ = nullptr;
}
