#include "screens/tutorial/GuideElementsFind.h"

#include "common.pb.h"

#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/tutorial/GuideController.h"

MapLocationView* GuideElementsFind::findMapObject(const cm::Location& location) {
    const MapView* map = GuideController::sharedInstance()->getMapView();
    if (!map) {
        return nullptr;
    }
    for (const auto& [position, view] : map->getObjectList()) {
        if (view && view->getTypeId() == location.citytypeid()) {
            return view;
        }
    }
    return nullptr;
}
