/*
 * Fills the tables through which the fortress views and states are found: views by a string name,
 * states by an enum id. It creates none of them itself.
 */
#include "screens/fortress/FortressScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/fortress/MapStateMorwick.h"
#include "screens/fortress/MorwickClanRatings.h"
#include "screens/fortress/MorwickClanView.h"
#include "screens/fortress/MorwickClanViewCell.h"
#include "screens/fortress/MorwickClanViewFaq.h"
#include "screens/fortress/MorwickClanViewTopCell.h"
#include "screens/fortress/MorwickViewInfo.h"
#include "screens/fortress/MorwickViewRooms.h"
#include "screens/map/MapStates.h"

void registerFortressScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    // The name is a separate literal, so renaming a class does not change the name it is
    // registered under.
    registry.add<MorwickClanRatings>("MorwickClanRatings");
    registry.add<MorwickClanView>("MorwickClanView");
    registry.add<MorwickClanViewCell>("MorwickClanViewCell");
    registry.add<MorwickClanViewFaq>("MorwickClanViewFaq");
    // This type has no include of its own here and comes in through another header, as do
    // MorwickViewCell and MorwickViewRatingCell.
    registry.add<MorwickClanViewTargetCell>("MorwickClanViewTargetCell");
    registry.add<MorwickClanViewTopCell>("MorwickClanViewTopCell");
    registry.add<MorwickViewCell>("MorwickViewCell");
    registry.add<MorwickViewInfo>("MorwickViewInfo");
    registry.add<MorwickViewRatingCell>("MorwickViewRatingCell");
    registry.add<MorwickViewRooms>("MorwickViewRooms");
    // City and map states live in separate tables, each with its own id enum.
    CityStates::add<CityStateMorwickClanView>(CityStateId::MorwickClanView);
    MapStates::add<MapStateMorwick>(MapStateId::Morwick);
}
