/*
 * Shows one promo code as a row and offers what can be done with it. resetCode() hides all the
 * parts that depend on the code's state and then shows those that fit: used, sent by this player,
 * received from another, or still free to use or give. The buttons and the popup menus end in the
 * same handlers, which send commands, open the gift window or copy the code. The row holds at most
 * one menu, and the handlers, a new code and the destructor all close it first.
 */
#include "screens/promo/PromoCodesCell.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/core/Formats.h"
#include "logic/rules/LocString.h"
#include "screens/player/UserPopupMenuView.h"
#include "screens/promo/PromoCodeGift.h"
#include "screens/promo/PromoGoods.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/UserDataView.h"

namespace {

constexpr TextId kGiftText{42182789};
constexpr TextId kActivateText{42170212};
constexpr TextId kUsedText{42182691};
constexpr TextId kSentText{42182784};
constexpr TextId kMenuTitle{42184443};
constexpr TextId kUseText{40308771};
constexpr TextId kCopyText{42184448};
// Row buttons, the menu opened from them and the gift window's controls take falling numbers: 79,
// 69 and 59 above the first priority.
constexpr int kButtonPriority = kFirstTouchPriority + 79;
constexpr int kMenuPriority = kFirstTouchPriority + 69;
constexpr engine::Color kCodeColor{246, 215, 93};

}  // namespace

PromoCodesCell* PromoCodesCell::load() {
    return loadLayout<PromoCodesCell>("PromoCodesCell");
}

// The menu's entries call back into this row, so the menu must not outlast it.
PromoCodesCell::~PromoCodesCell() {
    closeMenu();
}

void PromoCodesCell::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("layerIcon", layerIcon_);
    layout.member("labelName", labelName_);
    layout.member("buttonInvisibleCopy", buttonInvisibleCopy_);
    layout.member("labelDate", labelDate_);
    layout.member("userData", userData_);
    layout.member("buttonUser", buttonUser_);
    layout.member("spriteGift", spriteGift_);
    layout.member("buttonGift", buttonGift_);
    layout.member("buttonUse", buttonUse_);
    layout.member("labelUsed", labelUsed_);
    layout.member("labelSend", labelSend_);
    layout.member("buttonHide", buttonHide_);
    layout.selector("onButtonCodePress", &PromoCodesCell::onButtonCodePress);
    layout.selector("onButtonUserPress", &PromoCodesCell::onButtonUserPress);
    layout.selector("onButtonGiftPress", &PromoCodesCell::onButtonGiftPress);
    layout.selector("onButtonCopyPress", &PromoCodesCell::onButtonCopyPress);
    layout.selector("onButtonUsePress", &PromoCodesCell::onButtonUsePress);
    layout.selector("onButtonHidePress", &PromoCodesCell::onButtonHidePress);
}

void PromoCodesCell::onLayoutLoaded() {
    buttonInvisibleCopy_->setTouchPriority(kButtonPriority);
    buttonInvisibleCopy_->setTitleFont(fonts::kBodyShadow);
    buttonInvisibleCopy_->setTitleColor(kCodeColor);
    buttonUser_->setTouchPriority(kButtonPriority);
    buttonGift_->setTouchPriority(kButtonPriority);
    buttonGift_->setTitleFont(fonts::kLargeShadow);
    buttonGift_->setTitle(locString(kGiftText));
    buttonUse_->setTouchPriority(kButtonPriority);
    buttonUse_->setTitleFont(fonts::kLargeShadow);
    buttonUse_->setTitle(locString(kActivateText));
    labelUsed_->setText(locString(kUsedText));
    labelSend_->setText(locString(kSentText));
    buttonHide_->setTouchPriority(kButtonPriority);
}

void PromoCodesCell::resetCode(const go::UserPromoCode& code) {
    // A menu opened for the code that the row showed before would act on this one.
    closeMenu();
    code_ = code;
    labelName_->setText(promo::productTitle(code.productid()));
    promo::showProductPicture(code.productid(), *layerIcon_);
    // Undoes the disabling by an earlier press; without this, a reused row would keep a dead
    // button for its new code.
    buttonUse_->setEnabled(true);
    buttonHide_->setEnabled(true);
    buttonInvisibleCopy_->setTitle(code.promo());
    labelDate_->setText(GraphicUtils::makeDateFormatString(code.buyedat(), true, true, true));

    // Starts from everything hidden, so nothing is left over from the previous code and each
    // branch below names only what it shows. The element type is spelled out because the members
    // are references to different classes.
    for (engine::Node* node : std::initializer_list<engine::Node*>{userData_, spriteGift_, buttonGift_, buttonUse_,
                                                                   labelUsed_, labelSend_, buttonHide_}) {
        node->setVisible(false);
    }
    // Only showPlayer() enables it again, so a row without a player does not open the player menu.
    buttonUser_->setEnabled(false);

    const int64_t me = promo::myId();
    // Tested first, so a code that was given away and then used counts as used. Without a receiver
    // the player record is an empty one.
    if (promo::isUsed(code)) {
        showPlayer(code.has_touser_() ? code.touser_() : cm::ShortUserData());
        labelUsed_->setVisible(true);
        // This player gave the code away: the row shows the receiver and offers neither Use nor
        // Gift.
        buttonHide_->setVisible(true);
    } else if (code.has_touser_() && code.userid() == me) {
        showPlayer(code.touser_());
        labelSend_->setVisible(true);
        spriteGift_->setVisible(true);
        spriteGift_->setFlippedX(false);
    } else if (code.has_touser_()) {
        showPlayer(code.user_());
        buttonUse_->setVisible(true);
        spriteGift_->setVisible(true);
        spriteGift_->setFlippedX(true);
    } else {
        buttonGift_->setVisible(true);
        buttonUse_->setVisible(true);
    }
}

void PromoCodesCell::showPlayer(const cm::ShortUserData& player) {
    userData_->setVisible(true);
    userData_->setSud(player);
    userData_->showLabels(false);
    buttonUser_->setEnabled(true);
}

void PromoCodesCell::closeMenu() {
    // menu_ is emptied before onClose() runs, so a call that comes back here finds nothing to
    // close, while the local reference keeps the menu alive until onClose() returns.
    if (const engine::Ref<UserPopupMenuView> menu = std::exchange(menu_, nullptr)) {
        menu->onClose();
    }
}

// The row keeps the reference; the caller gets a plain pointer to fill the menu through.
UserPopupMenuView* PromoCodesCell::openMenu() {
    closeMenu();
    menu_ = engine::create<UserPopupMenuView>();
    return menu_;
}

void PromoCodesCell::onButtonUsePress() {
    closeMenu();
    // Use can also come from the code's menu, so the button's state is checked here and serves
    // both ways in. After one press no second command goes out until resetCode() enables the
    // button again.
    if (buttonUse_->isEnabled()) {
        buttonUse_->setEnabled(false);
        gameCommand::UsePromoCode::create(code_.promo())->execute(false);
    }
}

void PromoCodesCell::onButtonHidePress() {
    closeMenu();
    // Guarded like Use: one command per press until the row is given a code again.
    if (buttonHide_->isEnabled()) {
        buttonHide_->setEnabled(false);
        gameCommand::HidePromoCode::create(code_.promo())->execute(false);
    }
}

void PromoCodesCell::onButtonGiftPress() {
    closeMenu();
    PromoCodeGift::openWindow(code_.productid(), code_.promo());
}

void PromoCodesCell::onButtonCopyPress() {
    closeMenu();
    promo::copyCode(code_.promo());
}

void PromoCodesCell::onButtonCodePress() {
    UserPopupMenuView* menu = openMenu();
    // The row's position is in its parent's space, so the parent converts it to the world point
    // that the menu needs.
    menu->updateEmptyMenuWithTitle(kMenuPriority, locString(kMenuTitle), parent()->toWorld(position()));
    menu->addButton("icon_context_gift2.png", locString(kGiftText), {this, &PromoCodesCell::onButtonGiftPress},
                    Popups::IconColor::Green);
    menu->addButton("icon_context_look.png", locString(kUseText), {this, &PromoCodesCell::onButtonUsePress},
                    Popups::IconColor::Green);
    menu->addButton("icon_context_revenge.png", locString(kCopyText), {this, &PromoCodesCell::onButtonCopyPress},
                    Popups::IconColor::Blue);
}

void PromoCodesCell::onButtonUserPress() {
    UserPopupMenuView* menu = openMenu();
    const cm::ShortUserData& player = userData_->getSUD();
    menu->updateEditMenu(kMenuPriority, player, buttonUser_->parent()->toWorld(buttonUser_->position()), true, true);
    // The menu for this player's own record gets no Gift entry.
    if (player.id() != promo::myId()) {
        menu->addButton("icon_context_gift2.png", locString(kGiftText), {this, &PromoCodesCell::onButtonGiftPress},
                        Popups::IconColor::Green);
    }
}
