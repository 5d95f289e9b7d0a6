/*
 * Declares the relay between the code that reports city events and those who want to hear of them.
 * It is a `CityChangeInterface` itself, so a reporter calls it like a plain listener, while the
 * `Informer` base holds the registered listeners and does the calling. Listeners have to be added
 * through that base beforehand, since an event is passed on at once and not kept for latecomers.
 */
#pragma once

#include "logic/model/informer/CityChangeInterface.h"
#include "logic/model/informer/Informer.h"

/// Passes each change of a city on to all its listeners.
class CityChangeInformer final : public CityChangeInterface, public Informer<CityChangeInterface> {
public:
    void onLogined() override;
    void onCurrentUserUpdate() override;
    void onAchievementUpdate(go::AchievementCounter counter) override;
    void updateByServerTime(int64_t serverTimeMs) override;
    void onAnimationUpdate() override;

    void onResAmountChange(cm::Resource resource, int64_t amount) override;
    void onMaxResAmountChange(cm::Resource resource, int64_t maximum) override;
    void onWorkerCountChange(int cityId) override;
    void onMaxAttackChange(int cityId) override;
    void onGarrisonCountChange(int cityId, int camps) override;
    void onFinishCampCounterUpdate(int finishedCamps) override;
    void onUnitsChange() override;

    void onBuildingsList(const BuildingList& buildings) override;
    void onBuildingAdd(Building* building) override;
    void onBuildingUpdate(Building* building) override;
    void onBuildingRemove(Building* building) override;
    void onChangeProcesses(Building* building) override;
    void onChangeAvaliableBuildings() override;

    void onRequestBuildingUpdate(int cityId, int buildingId, cm::ErrorCodes code, bool finished) override;
    // One of two overloads: a listener that overrides just one hides the other name in its own
    // class, though calls through the interface still reach both.
    void onRequestCBPlace(const proto::CBPlaceBuilding_in& request, cm::ErrorCodes code) override;
    void onRequestCBPlace(int cityId, int buildingId) override;
    void onRequestCBSpeedUp(int cityId, int buildingId, cm::ErrorCodes code) override;
    void onRequestCBCancel(int cityId, int buildingId, cm::ErrorCodes code) override;
    void onRequestCBRemove(int cityId, int buildingId, cm::ErrorCodes code) override;
    void onExchange(int cityId, cm::Resource resource, int64_t count, cm::ErrorCodes code) override;

    // The interface asks for a bool; here it is false whatever the listeners answer.
    bool onArmyEdit(int armyId, cm::ErrorCodes code) override;
    bool onArmySpeedUp(int armyId, cm::ErrorCodes code) override;
    bool onArmyBack(int armyId, cm::ErrorCodes code) override;
    bool onArmyBackSpeedUp(int armyId, cm::ErrorCodes code) override;
    void onFightEnd(const proto::FightEnd_ntfc_task& task) override;
};
