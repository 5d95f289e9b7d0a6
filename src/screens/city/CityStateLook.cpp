/*
 * Runs the city's idle state, the one that other states return to. Entering it restores touches,
 * hides the grid and lets the tutorial, the delayed offers and the auto-show timer go on; leaving
 * stops the last two again. A tap finds the building under it, which is then either collected from
 * or handed to the building state.
 */
#include "screens/city/CityStateLook.h"

#include "logic/model/window/MainView.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityStateAutoShow.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/window/TouchUtility.h"

void CityStateLook::onIn() {
    TouchUtility::touchEnableRecursive(MainView::sharedInstance()->getRootView());
    // A mask of 0 matches no terrain, so every layer is hidden, such as one left from placing a
    // building.
    cityView_->showGrid(0);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateLook);
    TutorialLayer::sharedController()->playTutorial();
    cityView_->scheduleDelayedOffers();
    // Only resumes the timer; whether one is running at all is decided by the auto-show state's
    // activate and disactivate.
    engine::Scheduler::instance().resume(cityView_->getStateAutoShow());
}

// Mirrors the end of onIn: what is resumed or scheduled there has to be stopped here, or offers
// could appear over another state.
void CityStateLook::onLeave() {
    engine::Scheduler::instance().pause(cityView_->getStateAutoShow());
    cityView_->cancelDelayedOffers();
}

void CityStateLook::onClicked(LayerPanZoom*, engine::Point point, int) {
    if (CityBuildingView* view = cityView_->getBuildingViewAt(point)) {
        onSelectBuilding(view);
    }
}

void CityStateLook::onSelectBuilding(CityBuildingView* view) {
    view->emitUserInteract();
    // Collecting comes before selecting, so a building with something ready takes one tap to
    // collect and another to open.
    if (view->isCanCollect()) {
        view->onCollect(this);
        return;
    }
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), view->getObjectType());
    // An unknown type is treated like one that is not clickable.
    if (!type || !type->clickable()) {
        return;
    }
    // Mends a building tapped half off the screen's edge, under the HUD's buttons there, that stayed cut while its
    // menu opened beside it: the town first brings it whole into view.
    cityView_->bringIntoView(*view);
    cityView_->setState(CityStateId::BuildingIn);
    // The scene passes a selection to its current state. Had the switch not taken effect, that
    // would be this one, and the call would come back here without end.
    if (cityView_->getCurrentState() != this) {
        cityView_->onSelectBuilding(view);
    }
    SoundMgr::sharedInstance()->onRemove(view->getObjectType());
}
