/*
 * Ties the layout names of the promo-code screens to the classes built for them. The load() of a
 * screen asks for its layout by the same name, so the two strings must change together, and the
 * registration has to come before the first load.
 */
#include "screens/promo/PromoScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/promo/PromoCodeGift.h"
#include "screens/promo/PromoCodeOpened.h"
#include "screens/promo/PromoCodesCell.h"
#include "screens/promo/PromoCodesTable.h"
#include "screens/promo/ShopPromoCodeSuccessfullyPurchased.h"
#include "screens/promo/ShopPromoCodesCell.h"
#include "screens/promo/ShopPromoCodesTable.h"

void registerPromoScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<PromoCodesTable>("PromoCodesTable");
    registry.add<PromoCodesCell>("PromoCodesCell");
    registry.add<PromoCodeGift>("PromoCodeGift");
    registry.add<PromoCodeOpened>("PromoCodeOpened");
    registry.add<ShopPromoCodesTable>("ShopPromoCodesTable");
    registry.add<ShopPromoCodeSuccessfullyPurchased>("ShopPromoCodeSuccessfullyPurchased");
    registry.add<ShopPromoCodesCell>("ShopPromoCodesCell");
}
