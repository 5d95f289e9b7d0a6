/*
 * Shows the shop over a city that takes no touches, and hands a purchase on to the placement
 * state. Arrow targets may be set before the shop exists: they wait in fields until onIn, and
 * onLeave clears them.
 */
#include "screens/shop/CityStateShop.h"

#include "engine/base/Scheduler.h"
#include "logic/ports/TutorialHooks.h"
#include "screens/city/CityView.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/tutorial/GuideController.h"
#include "ui/window/TouchUtility.h"

// Kept for the next onIn, and passed on at once if the shop is already open.
void CityStateShop::setArrowToBuilding(int64_t buildingTypeId) {
    arrowBuildingTypeId_ = buildingTypeId;
    if (ShopWindow* shop = getShop()) {
        shop->setArrowToBuilding(buildingTypeId);
    }
}

void CityStateShop::navigateToBuilding(int64_t buildingTypeId) {
    if (ShopWindow* shop = getShop()) {
        shop->navigateToBuilding(buildingTypeId);
    }
}

void CityStateShop::onIn() {
    TouchUtility::touchDisableRecursive(cityView_);
    // The lessons' overlay stands on the city too, and must go on holding back what a lesson does not point at, here
    // and in the placement that a purchase leads to.
    TutorialHooks::get().enableOverlayTouches();
    ShopWindow* shop = ShopWindow::load();
    shop->buySignal.connect(this, &CityStateShop::buyBuilding);
    shop->getCloseSignal().connect(this, &CityState::clickClose);
    // A building arrow wins over a product arrow; the plain section opens only when neither is
    // set.
    if (arrowBuildingTypeId_ != 0) {
        shop->setArrowToBuilding(arrowBuildingTypeId_);
    } else if (!arrowProductId_.empty()) {
        shop->setArrowToProduct(arrowProductId_);
    } else {
        shop->openShopSection(section_);
    }
    showCentred(shop);
}

void CityStateShop::onLeave() {
    if (ShopWindow* shop = getShop()) {
        shop->getCloseSignal().disconnect(this, &CityState::clickClose);
        shop->buySignal.disconnect(this, &CityStateShop::buyBuilding);
    }
    CityWindowState::onLeave();
    // Cleared so that the next visit does not point at an old target.
    arrowBuildingTypeId_ = 0;
    arrowProductId_.clear();
    engine::Scheduler::instance().unscheduleAll(this);
    GuideController::sharedInstance()->removeArrows();
}

void CityStateShop::buyBuilding(int64_t buildingTypeId) {
    // The building type must be set before the switch, so that the placement state starts with it.
    cityView_->getStateBuildingBuild()->setBuildingTypeID(buildingTypeId);
    cityView_->setState(CityStateId::BuildingBuild);
}
