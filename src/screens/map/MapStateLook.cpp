/*
 * Handles the idle map: entering it starts tutorial and ambience, and a tap selects a location and
 * passes it to the object state.
 */
#include "screens/map/MapStateLook.h"

#include "logic/platform/SoundMgr.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/map/objectin/MapStateObjectIn.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"

// First runs inside the MapView constructor, before its layers and buttons exist.
void MapStateLook::onIn() {
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateLook);
    TutorialLayer::sharedController()->playTutorial();
    SoundMgr::sharedInstance()->playBgSound(Sounds::MapAmbience);
}

void MapStateLook::onClicked(LayerPanZoom* layer, engine::Point point, int /*taps*/) {
    const engine::Point world = layer->toWorldFromAnchor(point);
    for (const auto& [position, node] : mapView->getObjectList()) {
        // Null entries are skipped, and the first location hit in list order wins.
        if (!node || !node->isTouchInside(world)) {
            continue;
        }
        node->playSelectAnimation();
        mapView->setSelectedObjectId(node->getLocationId());
        // Set before the switch, which runs the next state's onIn at once.
        if (auto* objectIn = mapView->getState<MapStateObjectIn>(MapStateId::ObjectIn)) {
            objectIn->setObject(node);
        }
        mapView->setState(MapStateId::ObjectIn);
        return;
    }
}
