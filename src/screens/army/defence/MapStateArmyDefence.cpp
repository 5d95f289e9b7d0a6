#include "screens/army/defence/MapStateArmyDefence.h"

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/map/MapView.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr const char* kHeaderIcon = "icon_up_shield.png";
constexpr int kCloseButtonPriority = kFirstTouchPriority + 79;

}  // namespace

void MapStateArmyDefence::init(int x, int y, mclient::Army* army, int64_t campId) {
    targetX_ = x;
    targetY_ = y;
    army_ = army;
    campId_ = campId;
}

void MapStateArmyDefence::onIn() {
    defenceView_ = ArmyDefenceView::LOAD();
    if (!defenceView_) {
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
    defenceView_->setMaxResAmount(hall ? static_cast<int64_t>(hall->getStat(pb::statvalue::ORE_CAPACITY)) : 0);
    defenceView_->setCurrentResAmount(city.getCurrentAmount(cm::OT_RESOURCE, cm::ORE));
    defenceView_->getCloseSignal().connect(this, &MapStateArmyDefence::offInfo);
    window_ = AdvancedWindow::createWindow(defenceView_, kWindowTouchPriority);
    window_->setHeaderIcon(kHeaderIcon);
    window_->getCloseButton()->addHandler(this, &MapStateArmyDefence::onClose);
    window_->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    mapView->getBottomScreenCenter()->addChild(window_);
}

void MapStateArmyDefence::onLeave() {
    if (defenceView_) {
        defenceView_->getCloseSignal().disconnect(this, &MapStateArmyDefence::offInfo);
    }
    if (window_) {
        window_->removeFromParent();
    }
    window_ = nullptr;
    defenceView_ = nullptr;
}

void MapStateArmyDefence::showBarrack(engine::Object*, int) {
    LoadingView::showLoading(loadingScreen::CITY, loadingScreen::BARRACKS);
}
