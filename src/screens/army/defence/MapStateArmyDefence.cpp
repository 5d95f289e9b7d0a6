/*
 * Runs the garrison window over the map. init stores the army and target, onIn builds the window
 * from them and starts listening to the army centre, and onLeave undoes both. While the window is
 * open, army updates pass through onArmyUpdate to it.
 */
#include "screens/army/defence/MapStateArmyDefence.h"

#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/map/MapView.h"
#include "screens/startup/LoadingView.h"

// For a state destroyed while still open: the army centre would otherwise keep a pointer to a dead
// listener.
MapStateArmyDefence::~MapStateArmyDefence() {
    Client::sharedInstance()->getArmyCenter()->removeDelegate(this);
}

void MapStateArmyDefence::init(int x, int y, mclient::Army* army, int64_t campId) {
    targetX_ = x;
    targetY_ = y;
    army_ = army;
    campId_ = campId;
}

void MapStateArmyDefence::onIn() {
    defenceView_ = ArmyDefenceView::LOAD();
    if (!defenceView_) {
        // With no window there is nothing to close, so the map would stay stuck in this state.
        mapView->setState(MapStateId::Look);
        return;
    }
    defenceView_->setCloseCallback({this, &MapStateArmyDefence::onClose});
    defenceView_->setShowBarrackCallback({this, &MapStateArmyDefence::showBarrack});
    if (campId_ == -1) {
        defenceView_->setArmy(army_);
    } else {
        defenceView_->setArmyForCamp(army_, campId_);
    }
    defenceView_->setTargetPrefs(targetX_, targetY_);
    const City& city = *Client::sharedInstance()->getCurCity();
    const Building* hall = city.getHall();
    // Bounded: an ore store from the static data outside the type's range would make the amount undefined.
    defenceView_->setMaxResAmount(hall ? truncatedTo<int64_t>(hall->getStat(pb::statvalue::ORE_CAPACITY)) : 0);
    defenceView_->setCurrentResAmount(city.getCurrentAmount(cm::OT_RESOURCE, cm::ORE));
    defenceView_->getCloseSignal().connect(this, &MapStateArmyDefence::offInfo);
    // The window has its own frame and close button, so it stands in the middle as the attack window does, under the
    // counters and the plate.
    defenceView_->setIgnoresAnchor(false);
    mapView->getNodeScreenCenter()->addChild(defenceView_);
    mapView->placeWindow(*defenceView_);
    Client::sharedInstance()->getArmyCenter()->addDelegate(this);
}

void MapStateArmyDefence::onLeave() {
    // Also reached when onIn found no window and never registered, hence the null checks below.
    Client::sharedInstance()->getArmyCenter()->removeDelegate(this);
    if (defenceView_) {
        defenceView_->getCloseSignal().disconnect(this, &MapStateArmyDefence::offInfo);
    }
    // The field is emptied first, so whatever the removal sets off finds no window here, while the
    // local reference keeps it alive until removeFromParent returns.
    if (const engine::Ref<ArmyDefenceView> view = std::exchange(defenceView_, nullptr)) {
        view->removeFromParent();
    }
}

void MapStateArmyDefence::onArmyUpdate(mclient::Army* army) {
    if (defenceView_) {
        defenceView_->updateArmy(army);
    }
}

void MapStateArmyDefence::showBarrack(engine::Object*, int) {
    LoadingView::showLoading(loadingScreen::CITY, loadingScreen::BARRACKS);
}
