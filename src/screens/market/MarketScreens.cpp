/*
 * Registers the market's city state and its window, pairing the window's factory with the manager
 * that feeds it.
 */
#include "screens/market/MarketScreens.h"

#include "screens/city/CityStates.h"
#include "screens/market/CityStateMarket.h"
#include "screens/market/MarketWindow.h"
#include "ui/window/root/WindowRegistration.h"

void registerMarketScreens() {
    CityStates::add<CityStateMarket>(CityStateId::Market);
    registerFactoryWindow<MarketWindowFactory, MarketWindowManager>(WindowState::MARKET);
}
