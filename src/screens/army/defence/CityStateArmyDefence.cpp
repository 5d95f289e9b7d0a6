#include "screens/army/defence/CityStateArmyDefence.h"

#include <algorithm>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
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
#include "screens/hud/ResourcePanelView.h"

namespace {

constexpr int kMissingWallLevel = 1;
/// Between the resource counters and the ribbon of the window's title.
constexpr float kCounterGap = 4;

/// The highest point that a picture or a text under the node reaches, in the world: the ribbon of a window's title
/// stands out of its frame.
float drawnTop(const engine::Node& node, float top) {
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        if (dynamic_cast<const engine::Sprite*>(child) || dynamic_cast<const engine::NineSlice*>(child) ||
            dynamic_cast<const engine::Text*>(child)) {
            top = std::max(top, child->worldBoundingBox().maxY());
        }
        top = drawnTop(*child, top);
    }
    return top;
}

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
    window->setMaxResAmount(hall ? static_cast<int64_t>(hall->getStat(pb::statvalue::ORE_CAPACITY)) : 0);
    window->setCurrentResAmount(city.getCurrentAmount(cm::OT_RESOURCE, cm::ORE));
    // Smaller, in the band between the counters and the bar, the lesson's arrow at its Save would hide the slots
    // beside.
    showInMiddle(window);
    keepCountersInSight(*window);
    window->setWalls(collectWalls(city));
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kArmyDefence));
}

void CityStateArmyDefence::keepCountersInSight(engine::Node& window) {
    // The garrison is paid in ore, and its window is nearly as tall as a short screen: the ribbon of its title would
    // cover the counters just as the ore is charged. There it stands a little smaller, still in the middle.
    const engine::Node* counters = cityView_->getHud().getResourcePanel();
    if (!counters || !counters->isVisible() || !window.parent()) {
        return;
    }
    const float band = counters->worldBoundingBox().minY() - scaled(kCounterGap);
    const float middle = window.parent()->toWorld(window.position()).y;
    const float top = drawnTop(window, window.worldBoundingBox().maxY());
    if (top <= band || band <= middle) {
        return;
    }
    window.setScale(window.scale() * (band - middle) / (top - middle));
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
