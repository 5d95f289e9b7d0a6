/*
 * Registers the finder's view and its row under their layout names, and one state each for the
 * city and the map, so that TargetFindView::load() can ask for its layout by name.
 */
#include "screens/finder/FinderScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/finder/CityStateThief.h"
#include "screens/finder/MapStateThief.h"
#include "screens/finder/TargetFindView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/map/MapStates.h"

void registerFinderScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<TargetFindView>("TargetFindView");
    registry.add<ThiefCellPlayer>("ThiefCellPlayer");
    CityStates::add<CityStateThief>(CityStateId::Thief);
    MapStates::add<MapStateThief>(MapStateId::Thief);
}
