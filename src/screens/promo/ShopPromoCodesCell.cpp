/*
 * Fills one row of the shop's list of codes. resetCode() copies what it needs into the labels and
 * keeps no reference to the code, so the copy button takes the code back from labelCode_. Whether
 * the code was used decides between two looks: the player who used it, or the button to copy it.
 */
#include "screens/promo/ShopPromoCodesCell.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/rules/LocString.h"
#include "screens/promo/PromoGoods.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/UserDataView.h"

namespace {

constexpr TextId kCopyText{42170197};
constexpr int kButtonPriority = kFirstTouchPriority + 79;
constexpr engine::Color kUsedColor{209, 34, 0};
constexpr engine::Color kCodeColor{246, 215, 93};

}  // namespace

ShopPromoCodesCell* ShopPromoCodesCell::load() {
    return loadLayout<ShopPromoCodesCell>("ShopPromoCodesCell");
}

void ShopPromoCodesCell::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("labelName", labelName_);
    layout.member("labelCode", labelCode_);
    layout.member("labelDate", labelDate_);
    layout.member("userData", userData_);
    layout.member("buttonCopy", buttonCopy_);
    layout.selector("onButtonCopyPress", &ShopPromoCodesCell::onButtonCopyPress);
}

void ShopPromoCodesCell::onLayoutLoaded() {
    buttonCopy_->setTouchPriority(kButtonPriority);
    buttonCopy_->setTitleFont(fonts::kLargeShadow);
    buttonCopy_->setTitle(locString(kCopyText));
}

void ShopPromoCodesCell::resetCode(const go::UserPromoCode& code) {
    labelName_->setText(promo::productTitle(code.productid()));
    labelCode_->setText(code.promo());
    labelDate_->setText(GraphicUtils::makeDateFormatString(code.buyedat(), true, true, true));
    // Both looks are set in full each time, since the row may have shown another code before. With
    // usedat at 0 the code is unused: the copy button shows and userData_ is hidden. With any
    // later time it is the reverse.
    const bool used = promo::isUsed(code);
    labelCode_->setColor(used ? kUsedColor : kCodeColor);
    userData_->setVisible(used);
    if (used) {
        // A used code without a receiver gets blank user data, so that the player of an earlier
        // code does not stay in the row.
        userData_->setSud(code.has_touser_() ? code.touser_() : cm::ShortUserData());
    }
    buttonCopy_->setVisible(!used);
}

void ShopPromoCodesCell::onButtonCopyPress() {
    promo::copyCode(labelCode_->text());
}
