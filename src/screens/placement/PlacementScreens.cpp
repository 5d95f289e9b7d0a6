/*
 * Ties each placement state class to its CityStateId, the key by which CityView::setState switches
 * states.
 */
#include "screens/placement/PlacementScreens.h"

#include "screens/city/CityStates.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/placement/CityStateBuildingReplace.h"

void registerPlacementScreens() {
    CityStates::add<CityStateBuildingBuild>(CityStateId::BuildingBuild);
    CityStates::add<CityStateBuildingReplace>(CityStateId::BuildingReplace);
}
