/*
 * One call ties the garrison window to its layout name, and the city and map states that show it
 * to their ids, for later lookup by these.
 */
#include "screens/army/defence/DefenceScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/CityStateArmyDefence.h"
#include "screens/army/defence/MapStateArmyDefence.h"
#include "screens/city/CityStates.h"
#include "screens/map/MapStates.h"

void registerDefenceScreens() {
    engine::LayoutRegistry::instance().add<ArmyDefenceView>("ArmyDefenceView");
    CityStates::add<CityStateArmyDefence>(CityStateId::ArmyDefence);
    MapStates::add<MapStateArmyDefence>(MapStateId::ArmyDefence);
}
