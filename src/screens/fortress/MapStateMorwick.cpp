/*
 * Shows one fortress of the map in a window with an info and a rooms tab and keeps it current. The
 * state listens to the world model for its whole lifetime and not just while open, so updates can
 * arrive when there are no panels. An update is matched against morwickId_, handed to both panels,
 * and then reloads only the tab in front. morwickId_ has to be set before entry, because onIn
 * looks the model up by it.
 */
#include "screens/fortress/MapStateMorwick.h"

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/fortress/MorwickViewInfo.h"
#include "screens/fortress/MorwickViewRooms.h"
#include "screens/map/MapView.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kInfoTab{1116233};
constexpr TextId kRoomsTab{20006249};
constexpr int kCloseButtonPriority = kFirstTouchPriority + 79;
// Unscaled; onIn passes both sides through scaled() before building the frame.
constexpr engine::Size kWindowSize{512, 330};

// Needs a client that already holds a world model, from the construction of the state until its
// destruction.
MorwickWorldModel& world() {
    return *Client::sharedInstance()->getMorwickWorldModel();
}

}  // namespace

MapStateMorwick::MapStateMorwick(MapView* mapView) : MapState(mapView) {
    world().addListener(this);
}

MapStateMorwick::~MapStateMorwick() {
    // Pairs with the constructor; without it the model would go on calling a destroyed state.
    world().removeListener(this);
}

void MapStateMorwick::onIn() {
    window_ =
        AdvancedWindow::createWithSize({scaled(kWindowSize.width), scaled(kWindowSize.height)}, kWindowTouchPriority);
    window_->getCloseButton()->addHandler(this, &MapState::offInfo);
    window_->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    window_->setHeaderIcon("icon_up_morwick.png");
    const engine::Invocation onTab(this, &MapStateMorwick::onTabButtonPress, engine::Control::kTouchUpInside);
    MorwickModel* model = world().getMorwickById(morwickId_);

    infoPanel_ = MorwickViewInfo::Load();
    infoPanel_->setModel(model);
    window_->addTab({onTab, infoPanel_.get(), kInfo, locString(kInfoTab), "icon_tab_morwick_info.png"});

    roomsPanel_ = MorwickViewRooms::Load();
    roomsPanel_->setModel(model);
    roomsPanel_->setWaitArmyToRoom(waitArmyRoom_);
    // The awaited room is handed over once. Later entries pass -1 unless it has been set anew.
    waitArmyRoom_ = -1;
    roomsPanel_->setOpenRoomCallback({this, &MapStateMorwick::openArmy, engine::Control::kTouchUpInside});
    if (mapView) {
        roomsPanel_->setShopCallback({mapView, &MapView::onShopResClick, engine::Control::kTouchUpInside});
    }
    roomsPanel_->setOpenArmyCenterCallback({this, &MapStateMorwick::onOpenArmyCenter, engine::Control::kTouchUpInside});
    window_->addTab({onTab, roomsPanel_.get(), kRooms, locString(kRoomsTab), "icon_tab_morwick.png"});

    // Runs the tab handler as well, since onTabButtonPress sets currentTab_, without which
    // updateViews would reload neither panel. The rooms panel has its model and callbacks by now.
    window_->setTabWithInvoke(kRooms);
    mapView->getBottomScreenCenter()->addChild(window_);
    mapView->placeWindow(*window_);
    SoundMgr::sharedInstance()->playBgSound(Sounds::MorwickAmbience, false);
}

void MapStateMorwick::onLeave() {
    if (const engine::Ref<AdvancedWindow> window = std::exchange(window_, nullptr)) {
        window->removeFromParent();
    }
    roomsPanel_ = nullptr;
    infoPanel_ = nullptr;
    // Matches neither branch of updateViews, and the next entry starts without a leftover tab.
    currentTab_ = kNoTab;
}

void MapStateMorwick::onTabButtonPress(engine::Object* sender) {
    const auto* boxed = dynamic_cast<const engine::Boxed<int>*>(sender);
    if (!boxed) {
        return;
    }
    currentTab_ = boxed->value();
    if (currentTab_ == kRooms && roomsPanel_) {
        roomsPanel_->loadDetails(false);
    } else if (currentTab_ == kInfo && infoPanel_) {
        infoPanel_->loadDetails(false);
    }
}

void MapStateMorwick::updateViews() {
    if (currentTab_ == kRooms && roomsPanel_) {
        // Passes true where a tap on the tab passes false, which lets the panel tell a model
        // update from the player opening the page.
        roomsPanel_->loadDetails(true);
    } else if (currentTab_ == kInfo && infoPanel_) {
        infoPanel_->loadDetails(false);
    }
}

void MapStateMorwick::onUpdateMorwick(MorwickModel* model) {
    // Updates for other fortresses arrive here too and are dropped.
    if (!model || model->getLocation().id() != morwickId_) {
        return;
    }
    if (roomsPanel_) {
        roomsPanel_->setModel(model);
    }
    if (infoPanel_) {
        infoPanel_->setModel(model);
    }
    updateViews();
}

void MapStateMorwick::onUpdateMorwicksMy() {
    for (const auto& [id, fortress] : world().getMorwicks()) {
        if (id == morwickId_) {
            onUpdateMorwick(fortress.get());
            return;
        }
    }
    // Reached when the fortress is no longer in the list. The state also listens while another one
    // is current, so without this check the update would pull the player out of that one.
    if (mapView->isInState(MapStateId::Morwick)) {
        mapView->setState(MapStateId::Look);
    }
}

void MapStateMorwick::openArmy() {
    if (!roomsPanel_ || !roomsPanel_->getModel()) {
        return;
    }
    auto* attack = mapView->getState<MapStateArmyAttack>(MapStateId::ArmyAttack);
    if (!attack) {
        return;
    }
    // The attack state is given the army, the fortress type and the room before the switch, so
    // that they are in place when it is entered.
    attack->initMorwick(mclient::Army::create(roomsPanel_->getSelectedCaveArmy()),
                        roomsPanel_->getModel()->getMorwickType().id(), roomsPanel_->getCurrentRoom());
    mapView->setState(MapStateId::ArmyAttack);
}

void MapStateMorwick::onOpenArmyCenter() {
    mapView->setState(MapStateId::CommandCenter);
}

void MapStateMorwick::onOpenShop() {
    // This window is closed before the shop is asked for; no button is passed on as the sender.
    offInfo();
    mapView->onShopResClick(nullptr);
}
