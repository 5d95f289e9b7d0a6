/*
 * Opens the caves window in a frame with two tabs and acts on its callbacks. A refresh press asks
 * for confirmation at a computed price, and alertHandler() then either sends the reset or leads to
 * the shop. A room press hands the view's army and ids to the attack state and switches to it. The
 * scroll offset is saved on leaving and used again if the attack state has asked for that.
 */
#include "screens/cave/MapStateCave.h"

#include <cmath>
#include <limits>

#include "engine/base/Object.h"
#include "engine/control/Button.h"
#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/cave/CaveRoomCell.h"
#include "screens/cave/CaveView.h"
#include "screens/map/MapView.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kHelpTab{1116233};
constexpr TextId kRoomsTab{1587476};
constexpr TextId kResetTitle{44190007};
constexpr TextId kResetQuestion{528962};
constexpr TextId kYesText{12407};
constexpr int kResetPriceKey = 99;
constexpr int kResetPriceStepKey = 100;
constexpr int kMostDoublings = 30;

/// The caves that have an ambience of their own; the others keep the map's.
struct CaveSound {
    int64_t campTypeId;
    Sounds ambience;
};
constexpr CaveSound kCaveSounds[] = {
    {1446008, Sounds::CaveAmbience},
    {40359056, Sounds::OasisAmbience},
};

}  // namespace

// The price doubles each time resetCounter + 1 reaches another multiple of step. With price 10 and
// step 3, counters 0 and 1 give 10, counter 2 gives 20 and counter 5 gives 40. A step of 0 means
// no doubling and avoids a division by zero.
int MapStateCave::resetPrice(int resetCounter, int price, int step) {
    const int doublings = step == 0 ? 0 : std::min((resetCounter + 1) / step, kMostDoublings);
    // Worked out as a double so that a large product cannot overflow before the clamp: 100 with 30
    // doublings is about 107 billion and comes back as the largest int.
    const double total = static_cast<double>(price) * std::exp2(doublings);
    return static_cast<int>(std::clamp<double>(total, 0, std::numeric_limits<int>::max()));
}

void MapStateCave::onIn() {
    caveView_ = CaveView::LOAD();
    caveView_->setCloseCallback({this, &MapState::offInfo});
    caveView_->setRefreshCallback({this, &MapStateCave::refresh});
    caveView_->setOpenRoomCallback({this, &MapStateCave::openArmy});
    if (restoreOffset_) {
        caveView_->setNeedOffset(true);
        caveView_->setStartOffset(savedOffset_);
    }
    caveView_->setLocation(locationId_);
    AdvancedWindow* frame = showFramed(caveView_, mapView->getBottomScreenCenter());
    frame->setHeaderIcon("icon_up_cave.png");
    const engine::Invocation onTab(caveView_.get(), &CaveView::onTabButtonPress, engine::Control::kTouchUpInside);
    frame->addTab(onTab, CaveView::kHelp, locString(kHelpTab), "icon_tab_cave_description.png", true);
    frame->addTab(onTab, CaveView::kRooms, locString(kRoomsTab), "icon_tab_cave_grot.png", true);
    frame->setTab(CaveView::kRooms);
    keepClearOfHud(*frame);
    for (const CaveSound& sound : kCaveSounds) {
        if (caveView_->getTowerType().id() == sound.campTypeId) {
            SoundMgr::sharedInstance()->playBgSound(sound.ambience, false);
        }
    }
}

void MapStateCave::onLeave() {
    if (caveView_) {
        // The offset has to be read while the view still exists.
        savedOffset_ = caveView_->getContentOffset();
        caveView_->close();
        caveView_ = nullptr;
    }
    // Good for one return; the attack state must ask again the next time.
    restoreOffset_ = false;
    MapWindowState::onLeave();
}

void MapStateCave::refresh() {
    const StaticData& data = StaticData::current();
    const int price = resetPrice(Client::sharedInstance()->getCountry()->getDailyCaves().resetcounter(),
                                 static_cast<int>(data.getGlobalIntByKey(kResetPriceKey)),
                                 static_cast<int>(data.getGlobalIntByKey(kResetPriceStepKey)));
    // The price goes with the button and comes back boxed in alertHandler(), so the amount tested
    // is the one the player saw.
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, locString(kResetTitle), locString(kResetQuestion),
                            {this, &MapStateCave::alertHandler},
                            {AlertBox::button(locString(kYesText), AlertBox::GREEN, kResetTag, price)});
}

void MapStateCave::alertHandler(int tag, engine::Object* price) {
    if (tag != kResetTag) {
        return;
    }
    // Having exactly the price is enough. The window stays open here, and the view reloads when
    // the reply arrives.
    if (engine::unbox<int>(price) <= Client::sharedInstance()->getUser().diamonds()) {
        gameCommand::ResetDailyCaves::create(false)->execute(false);
        return;
    }
    offInfo();
    mapView->onShopResClick();
}

void MapStateCave::openArmy() {
    if (!caveView_ || !caveView_->getSelectedCell()) {
        return;
    }
    auto* attack = mapView->getState<MapStateArmyAttack>(MapStateId::ArmyAttack);
    if (!attack) {
        return;
    }
    // Everything is taken from the view before setState(), since onLeave() closes and drops it.
    attack->initCave(mclient::Army::create(caveView_->getSelectedCaveArmy()), caveView_->getCaveType().id(),
                     caveView_->getSelectedCell()->getRoomType().id());
    mapView->setState(MapStateId::ArmyAttack);
}
