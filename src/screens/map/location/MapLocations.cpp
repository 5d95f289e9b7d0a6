/*
 * Ties four layout names to their classes in the one shared registry. Each name repeats its
 * class's name, and MapUserInfo::Load passes the same string to loadLayout.
 */
#include "screens/map/location/MapLocations.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/map/expedition/ExpeditionEffects.h"
#include "screens/map/location/MapCampInfo.h"
#include "screens/map/location/MapUserInfo.h"

void registerMapLocations() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ExpeditionEffects>("ExpeditionEffects");
    registry.add<MapCampInfo>("MapCampInfo");
    registry.add<MapCampUserInfo>("MapCampUserInfo");
    registry.add<MapUserInfo>("MapUserInfo");
}
