/*
 * Ties layout names to the classes built for them, and a city state's id to its class. The names
 * must match those that the load methods ask for, so this has to run before the first of these
 * views is loaded.
 */
#include "screens/offers/OffersScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/offers/CityStateContextAction.h"
#include "screens/offers/ContextActionView.h"
#include "screens/offers/NewbiePack.h"
#include "screens/offers/NewbiePackView.h"
#include "screens/offers/SpecialOfferWindow.h"

void registerOffersScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<SpecialOfferWindow>("SpecialOfferWindow");
    registry.add<ContextActionView>("ContextActionView");
    registry.add<NewbiePack>("NewbiePack");
    // The design number reaches the view through the default constructor of its class, hence one
    // class for each number.
    registry.add<NewbiePackView1>("NewbiePackView1");
    registry.add<NewbiePackView2>("NewbiePackView2");
    registry.add<NewbiePackView3>("NewbiePackView3");
    registry.add<NewbiePackView4>("NewbiePackView4");
    CityStates::add<CityStateContextAction>(CityStateId::ContextAction);
}
