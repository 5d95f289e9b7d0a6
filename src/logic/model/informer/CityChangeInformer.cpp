/*
 * Fans out events about a city: a call to one of these methods is repeated on the registered
 * listeners through the `notify` inherited from `Informer`. Nothing is stored, checked or
 * converted on the way, so the arguments go out as the caller gave them. The event is named to
 * `notify` by a member pointer, except where an overloaded name calls for a lambda.
 */
#include "logic/model/informer/CityChangeInformer.h"

// The pointer names the base method, but a call through it is still virtual, so a listener's own
// override runs; a listener without one lands in the empty default.
void CityChangeInformer::onLogined() {
    notify(&CityChangeInterface::onLogined);
}

void CityChangeInformer::onCurrentUserUpdate() {
    notify(&CityChangeInterface::onCurrentUserUpdate);
}

void CityChangeInformer::onAchievementUpdate(go::AchievementCounter counter) {
    notify(&CityChangeInterface::onAchievementUpdate, counter);
}

void CityChangeInformer::updateByServerTime(int64_t serverTimeMs) {
    notify(&CityChangeInterface::updateByServerTime, serverTimeMs);
}

void CityChangeInformer::onAnimationUpdate() {
    notify(&CityChangeInterface::onAnimationUpdate);
}

void CityChangeInformer::onResAmountChange(cm::Resource resource, int64_t amount) {
    notify(&CityChangeInterface::onResAmountChange, resource, amount);
}

void CityChangeInformer::onMaxResAmountChange(cm::Resource resource, int64_t maximum) {
    notify(&CityChangeInterface::onMaxResAmountChange, resource, maximum);
}

void CityChangeInformer::onWorkerCountChange(int cityId) {
    notify(&CityChangeInterface::onWorkerCountChange, cityId);
}

void CityChangeInformer::onMaxAttackChange(int cityId) {
    notify(&CityChangeInterface::onMaxAttackChange, cityId);
}

void CityChangeInformer::onGarrisonCountChange(int cityId, int camps) {
    notify(&CityChangeInterface::onGarrisonCountChange, cityId, camps);
}

void CityChangeInformer::onFinishCampCounterUpdate(int finishedCamps) {
    notify(&CityChangeInterface::onFinishCampCounterUpdate, finishedCamps);
}

void CityChangeInformer::onUnitsChange() {
    notify(&CityChangeInterface::onUnitsChange);
}

// The listener gets a reference that is good for the call; one that needs the list later has to
// copy it.
void CityChangeInformer::onBuildingsList(const BuildingList& buildings) {
    notify(&CityChangeInterface::onBuildingsList, buildings);
}

// The pointer is not checked here, so a caller must not report a null building unless the
// listeners can take it.
void CityChangeInformer::onBuildingAdd(Building* building) {
    notify(&CityChangeInterface::onBuildingAdd, building);
}

void CityChangeInformer::onBuildingUpdate(Building* building) {
    notify(&CityChangeInterface::onBuildingUpdate, building);
}

void CityChangeInformer::onBuildingRemove(Building* building) {
    notify(&CityChangeInterface::onBuildingRemove, building);
}

void CityChangeInformer::onChangeProcesses(Building* building) {
    notify(&CityChangeInterface::onChangeProcesses, building);
}

void CityChangeInformer::onChangeAvaliableBuildings() {
    notify(&CityChangeInterface::onChangeAvaliableBuildings);
}

// Failures are relayed like successes, as the code is not looked at here; a listener must test it
// before it treats the request as done.
void CityChangeInformer::onRequestBuildingUpdate(int cityId, int buildingId, cm::ErrorCodes code, bool finished) {
    notify(&CityChangeInterface::onRequestBuildingUpdate, cityId, buildingId, code, finished);
}

// The name has two overloads, so a bare member pointer would leave `notify` unable to deduce the
// type of its operation. Inside the lambda the arguments pick the overload.
void CityChangeInformer::onRequestCBPlace(const proto::CBPlaceBuilding_in& request, cm::ErrorCodes code) {
    notify([&](CityChangeInterface& listener) { listener.onRequestCBPlace(request, code); });
}

void CityChangeInformer::onRequestCBPlace(int cityId, int buildingId) {
    notify([&](CityChangeInterface& listener) { listener.onRequestCBPlace(cityId, buildingId); });
}

void CityChangeInformer::onRequestCBSpeedUp(int cityId, int buildingId, cm::ErrorCodes code) {
    notify(&CityChangeInterface::onRequestCBSpeedUp, cityId, buildingId, code);
}

void CityChangeInformer::onRequestCBCancel(int cityId, int buildingId, cm::ErrorCodes code) {
    notify(&CityChangeInterface::onRequestCBCancel, cityId, buildingId, code);
}

void CityChangeInformer::onRequestCBRemove(int cityId, int buildingId, cm::ErrorCodes code) {
    notify(&CityChangeInterface::onRequestCBRemove, cityId, buildingId, code);
}

void CityChangeInformer::onExchange(int cityId, cm::Resource resource, int64_t count, cm::ErrorCodes code) {
    notify(&CityChangeInterface::onExchange, cityId, resource, count, code);
}

// What the listeners return is dropped, as `notify` gives nothing back: even if one answers true,
// the caller gets false. The same holds for the other three army methods.
bool CityChangeInformer::onArmyEdit(int armyId, cm::ErrorCodes code) {
    notify(&CityChangeInterface::onArmyEdit, armyId, code);
    return false;
}

bool CityChangeInformer::onArmySpeedUp(int armyId, cm::ErrorCodes code) {
    notify(&CityChangeInterface::onArmySpeedUp, armyId, code);
    return false;
}

bool CityChangeInformer::onArmyBack(int armyId, cm::ErrorCodes code) {
    notify(&CityChangeInterface::onArmyBack, armyId, code);
    return false;
}

bool CityChangeInformer::onArmyBackSpeedUp(int armyId, cm::ErrorCodes code) {
    notify(&CityChangeInterface::onArmyBackSpeedUp, armyId, code);
    return false;
}

void CityChangeInformer::onFightEnd(const proto::FightEnd_ntfc_task& task) {
    notify(&CityChangeInterface::onFightEnd, task);
}
