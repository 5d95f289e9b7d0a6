#include "screens/army/defence/CityStateArmyDefence.h"

#include <vector>

#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/city/CityWall.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityState.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/hud/ResourcePanelView.h"

namespace {

constexpr int kMissingWallLevel = 1;

}  // namespace

void CityStateArmyDefence::init(int x, int y, mclient::Army* army, int64_t campId) {
    targetX_ = x;
    targetY_ = y;
    army_ = army;
    campId_ = campId;
}

void CityStateArmyDefence::onIn() {
    ArmyDefenceView* window = ArmyDefenceView::LOAD();
    if (!window) {
        return;
    }
    window_ = window;
    window->setCloseCallback({this, &CityStateArmyDefence::onClose});
    window->setShowBarrackCallback({this, &CityStateArmyDefence::showBarrack});
    if (campId_ == -1) {
        window->setArmy(army_);
    } else {
        window->setArmyForCamp(army_, campId_);
    }
    window->setTargetPrefs(targetX_, targetY_);
    window->setStorageCallback({this, &CityStateArmyDefence::onStorageUpgrade});
    window->setShopCallback({this, &CityStateArmyDefence::onShopRes});
    const City& city = *Client::sharedInstance()->getCurCity();
    const Building* hall = city.getHall();
    // Bounded: an ore store from the static data outside the type's range would make the amount undefined.
    window->setMaxResAmount(hall ? truncatedTo<int64_t>(hall->getStat(pb::statvalue::ORE_CAPACITY)) : 0);
    window->setCurrentResAmount(city.getCurrentAmount(cm::OT_RESOURCE, cm::ORE));
    // Not the windows' common placement: that keeps a margin from every button of the bar, and smaller still, the
    // window would bring the lesson's arrow at its Save over the slots beside.
    showInMiddle(window);
    keepHudInSight(*window);
    window->setWalls(collectWalls(city));
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kArmyDefence));
}

void CityStateArmyDefence::keepHudInSight(engine::Node& window) {
    // The garrison is paid in ore, and its window is nearly as tall as a short screen: the ribbon of its title would
    // cover the counters just as the ore is charged, and its foot the buttons of the bar under it with their badges.
    // There it stands a little smaller, in the middle, or as near to it as the band between them leaves it.
    const CityHud& hud = cityView_->getHud();
    hudClearance::keepNearMiddle(window,
                                 {.counters = {hud.getResourcePanel()}, .bar = hudClearance::buttonsAlongFoot(hud)});
}

void CityStateArmyDefence::onLeave() {
    window_ = nullptr;
    CityWindowState::onLeave();
}

void CityStateArmyDefence::onResAmountChange(cm::Resource resource, int64_t amount) {
    if (resource == cm::ORE && window_) {
        window_->setCurrentResAmount(amount);
    }
}

void CityStateArmyDefence::onResMaxAmountChange(cm::Resource resource, int64_t maximum) {
    if (resource == cm::ORE && window_) {
        window_->setMaxResAmount(maximum);
    }
}

void CityStateArmyDefence::onArmyUpdate(mclient::Army* army) {
    if (window_) {
        window_->updateArmy(army);
    }
}

std::vector<go::Building> CityStateArmyDefence::collectWalls(const City& city) {
    return cityWall::pieces(cityWall::levelsOf(&city), kMissingWallLevel);
}

void CityStateArmyDefence::onClose(engine::Object*, int) {
    offInfo();
}

void CityStateArmyDefence::showBarrack(engine::Object*, int) {
    cityView_->showBarrack();
}

void CityStateArmyDefence::onStorageUpgrade(engine::Object*, int) {
    cityView_->needUpgradeStorage(cm::ORE);
}

void CityStateArmyDefence::onShopRes(engine::Object* sender, int) {
    cityView_->returnToLookState();
    cityView_->onShopResClick(sender);
}
