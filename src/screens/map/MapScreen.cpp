/*
 * Makes the map scene, its army march and teleport layouts, and the look state available by name
 * or id.
 */
#include "screens/map/MapScreen.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/map/MapStateLook.h"
#include "screens/map/MapView.h"
#include "screens/map/march/MapArmyMarch.h"
#include "screens/map/teleport/MapTeleportView.h"

void registerMapScreen() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.addLayer("MapView", [] { return MapView::create(); });
    registry.add<ArmyMarch>("ArmyMarch");
    registry.add<MapTeleportView>("MapTeleportView");
    // A scene copies the registrations while it is constructed, so later ones miss it.
    MapStates::add<MapStateLook>(MapStateId::Look);
}
