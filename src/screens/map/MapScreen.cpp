#include "screens/map/MapScreen.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/map/MapStateLook.h"
#include "screens/map/MapView.h"

void registerMapScreen() {
    engine::LayoutRegistry::instance().add("MapView", [] { return MapView::create(); });
    MapStates::add<MapStateLook>(MapStateId::Look);
}
