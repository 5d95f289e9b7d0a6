/*
 * Leads back to the look state through the scene's own switch.
 */
#include "screens/map/MapState.h"

#include "screens/map/MapView.h"

void MapState::offInfo() {
    mapView->setState(MapStateId::Look);
}
