/*
 * Ties the layout names of the shop to the classes behind them and adds the shop's city state. The
 * names are plain strings, so renaming a class does not rename its entry.
 */
#include "screens/shop/ShopScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/shop/CityStateShop.h"
#include "screens/shop/ShopDisplays.h"
#include "screens/shop/ShopInfoView.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopItemView.h"
#include "screens/shop/ShopTabView.h"
#include "screens/shop/ShopView.h"

void registerShopScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ShopDisplayBank>("ShopDisplayBank");
    registry.add<ShopDisplayBuilding>("ShopDisplayBuilding");
    registry.add<ShopDisplayShield>("ShopDisplayShield");
    registry.add<ShopInfoView>("ShopInfoView");
    registry.add<ShopItem>("ShopItem");
    registry.add<ShopWindow>("ShopWindow");
    // Goes through addLayer, unlike its neighbours; ShopView is itself an engine::Layer.
    registry.addLayer<ShopView>("ShopView");
    registry.add<ShopTabView>("ShopTabView");
    registry.add<ShopItemView>("ShopItemView");
    CityStates::add<CityStateShop>(CityStateId::Shop);
}
