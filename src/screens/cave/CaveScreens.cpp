/*
 * Ties layout names to the classes that they create and adds the cave state to the map's states;
 * the names must match those passed to loadLayout, so registration has to come before any cave
 * layout is loaded.
 */
#include "screens/cave/CaveScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/cave/CaveRoomCell.h"
#include "screens/cave/CaveSummary.h"
#include "screens/cave/CaveView.h"
#include "screens/cave/CaveViewTable.h"
#include "screens/cave/MapStateCave.h"
#include "screens/map/MapStates.h"

void registerCaveScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<CaveRoomCell>("CaveRoomCell");
    registry.add<CaveView>("CaveView");
    registry.add<CaveViewTable>("CaveViewTable");
    registry.add<CaveViewTableCell>("CaveViewTableCell");
    registry.add<CavePrizeLayer>("CavePrizeLayer");
    registry.add<CaveSummary>("CaveSummary");
    MapStates::add<MapStateCave>(MapStateId::Cave);
}
