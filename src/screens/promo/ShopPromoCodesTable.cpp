/*
 * Counts the player's promo codes for the shop and leads to their list. Loading the layout
 * registers the reply handler and sends the request; onGetPromoCodes() then writes the count. The
 * panel keeps no codes, only the text of the label.
 */
#include "screens/promo/ShopPromoCodesTable.h"

#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/rules/LocString.h"
#include "screens/promo/PromoCodesTable.h"
#include "screens/promo/PromoGoods.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kGoToText{1066266};
constexpr TextId kCaptionText{42184453};
constexpr int kButtonPriority = kFirstTouchPriority + 79;

}  // namespace

ShopPromoCodesTable* ShopPromoCodesTable::load() {
    return loadLayout<ShopPromoCodesTable>("ShopPromoCodesTable");
}

void ShopPromoCodesTable::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("labelActivate", labelActivate_);
    layout.member("buttonActivate", buttonActivate_);
    layout.member("labelCount", labelCount_);
    layout.selector("onButtonActivatePress", &ShopPromoCodesTable::onButtonActivatePress);
}

void ShopPromoCodesTable::onLayoutLoaded() {
    buttonActivate_->setTouchPriority(kButtonPriority);
    buttonActivate_->setTitleFont(fonts::kLargeShadow);
    buttonActivate_->setTitle(locString(kGoToText));
    labelActivate_->setText(locString(kCaptionText));
    // Stands in for the number until a good reply comes.
    labelCount_->setText("...");
    setMessageFilter(true);
    // The handler is registered before the request is sent, so that the reply finds it.
    Router::sharedInstance()->addListener(this);
    setSelector(proto::GetPromoCodes, &ShopPromoCodesTable::onGetPromoCodes);
    gameCommand::GetPromoCodes::create()->execute(false);
}

void ShopPromoCodesTable::onGetPromoCodes(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GetPromoCodes_out>();
    // After a failed or unreadable reply the label keeps the text that it had.
    if (!reply || reply->code() != cm::OK) {
        return;
    }
    // Counted by the rule that PromoCodesTable lists by, so that the number matches its rows: of
    // five codes with two removed, both give 3.
    const auto kept = std::count_if(reply->userpromocodes().begin(), reply->userpromocodes().end(),
                                    [](const go::UserPromoCode& code) { return !promo::isRemoved(code); });
    labelCount_->setText(std::to_string(kept));
}

void ShopPromoCodesTable::onButtonActivatePress() {
    if (buttonActivate_->isEnabled()) {
        // One press is enough to open the list; disabling the button makes further ones do
        // nothing.
        buttonActivate_->setEnabled(false);
        PromoCodesTable::open();
    }
}
