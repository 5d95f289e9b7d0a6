/*
 * Holds one action link for a short delay and then opens the part of the map's interface that it
 * asks for. The path runs from init, which stores the link and schedules executeAction, to the
 * handler for the link's type. The handlers set up another map state and make it current, or fall
 * back to an alert or the cave button.
 */
#include "screens/map/states/MapViewInterfaceAction.h"

#include "engine/base/Scheduler.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "screens/army/info/ArmyInfoStates.h"
#include "screens/finder/MapStateThief.h"
#include "screens/inventory/MapStateInventory.h"
#include "screens/map/MapView.h"
#include "ui/widget/alert/AlertBoxView.h"

MapViewInterfaceAction::~MapViewInterfaceAction() {
    engine::Scheduler::instance().unschedule(this, &MapViewInterfaceAction::executeAction);
}

void MapViewInterfaceAction::init(InterfaceAction* action) {
    // A null link leaves one that is already waiting untouched.
    if (!action) {
        return;
    }
    pendingAction_ = action;
    // With an interval and a repeat count of 0, this is a single call after the delay.
    engine::Scheduler::instance().schedule(this, &MapViewInterfaceAction::executeAction, 0, 0, kDelaySeconds);
}

void MapViewInterfaceAction::executeAction(float) {
    // Emptied before the handler runs, so that a link is carried out once and one set meanwhile is
    // not lost; the local reference keeps this link alive until the end.
    const engine::Ref<InterfaceAction> action = std::exchange(pendingAction_, nullptr);
    if (!action) {
        return;
    }
    switch (action->getType()) {
    case InterfaceAction::SPEEDUP_ARMY:
        actionSpeedupArmy();
        break;
    case InterfaceAction::TO_INVENTORY:
        actionToInventory(*action);
        break;
    case InterfaceAction::GET_DROP_CAVE:
    case InterfaceAction::GET_DROP_THIEF:
        actionGetDrop(*action);
        break;
    default:
        LOG_FATAL("[MapViewInterfaceAction] unsupported action");
        break;
    }
}

void MapViewInterfaceAction::actionSpeedupArmy() {
    std::optional<ArmyCenterView::ArmyCenterState> tab;
    for (const mclient::Army* army : Client::sharedInstance()->getCurCity()->getArmyAttack()) {
        if (!army) {
            break;
        }
        if (!army->getBack()) {
            // The loop goes on after a match, so the last army not on its way back decides: an
            // attack followed by an expedition opens the expeditions tab.
            tab = army->isExpedition() ? ArmyCenterView::STATE_EXPEDITIONS : ArmyCenterView::STATE_ARMIES;
        }
    }
    if (!tab) {
        AlertBoxView::showAlertDefault(AlertPreset::NoArmyToSpeedUp, {}, 1);
        return;
    }
    if (auto* state = mapView->getState<MapStateCommandCenter>(MapStateId::CommandCenter)) {
        state->init(*tab);
        mapView->setState(*state);
    }
}

void MapViewInterfaceAction::actionGetDrop(const InterfaceAction& action) {
    // The presence of the key decides, not its value: with it the thief screen opens at that tab,
    // without it the cave does.
    if (action.containsKey(InterfaceAction::tabid)) {
        if (auto* thief = mapView->getState<MapStateThief>(MapStateId::Thief)) {
            thief->setStartTab(static_cast<int>(action.getIntByKey(InterfaceAction::tabid)));
            mapView->setState(*thief);
        }
        return;
    }
    mapView->onCaveButtonPress();
}

void MapViewInterfaceAction::actionToInventory(const InterfaceAction& action) {
    const int64_t itemId = action.getIntByKey(InterfaceAction::spec);
    LOG_WARNING("[MapViewInterfaceAction] actionToInventory itemid=%lli", static_cast<long long>(itemId));
    if (auto* state = mapView->getState<MapStateInventory>(MapStateId::Inventory)) {
        state->setStartItem(itemId, false, true);
    }
    // Opens the inventory even when the lookup above found no state to give the start item to.
    mapView->setState(mapView->getStateInventory());
}
