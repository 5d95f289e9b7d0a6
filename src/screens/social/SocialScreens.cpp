/*
 * Ties layout names and city state ids to the classes behind them.
 */
#include "screens/social/SocialScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/social/GiveBlood.h"
#include "screens/social/LoginView.h"
#include "screens/social/RateWindow.h"
#include "screens/social/SocialAccountSelectView.h"
#include "screens/social/SocialAccountSwitch.h"
#include "screens/social/SocialOfferView.h"
#include "screens/social/SocialStates.h"

void registerSocialScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    // Each string is a layout's key and has to match the one its loader asks for, as
    // `SocialOfferView::Load` does with "SocialOfferView".
    registry.add<GiveBlood>("GiveBlood");
    registry.add<GiveBloodIcon>("GiveBloodIcon");
    registry.add<LoginView>("LoginView");
    registry.add<RateWindow>("RateWindow");
    registry.add<SocialAccountSelectView>("SocialAccountSelectView");
    registry.add<SocialAccountSwitch>("SocialAccountSwitch");
    registry.add<SocialOfferView>("SocialOfferView");

    // `SocialStates.cpp` moves between these states by id alone, for example from `Login` to
    // `SocialOffer`.
    CityStates::add<CityStateLogin>(CityStateId::Login);
    CityStates::add<CityStateSocialOffer>(CityStateId::SocialOffer);
    CityStates::add<CityStateSocialSwitch>(CityStateId::SocialSwitch);
}
