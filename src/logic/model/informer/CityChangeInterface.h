#pragma once

#include <cstdint>
#include <vector>

#include "command.pb.h"

#include "engine/base/Ref.h"

class Building;

namespace proto {
class CBPlaceBuilding_in;
class FightEnd_ntfc_task;
}  // namespace proto

using BuildingList = std::vector<engine::Ref<Building>>;

/// Hears of changes to a city and of the replies to its requests; see `Client::addCityListner`.
class CityChangeInterface {
public:
    virtual void onLogined() {}
    virtual void onCurrentUserUpdate() {}
    virtual void onAchievementUpdate(go::AchievementCounter) {}
    virtual void updateByServerTime(int64_t /*serverTimeMs*/) {}
    virtual void onAnimationUpdate() {}

    virtual void onResAmountChange(cm::Resource, int64_t /*amount*/) {}
    virtual void onMaxResAmountChange(cm::Resource, int64_t /*maximum*/) {}
    virtual void onWorkerCountChange(int /*cityId*/) {}
    virtual void onMaxAttackChange(int /*cityId*/) {}
    virtual void onGarrisonCountChange(int /*cityId*/, int /*camps*/) {}
    virtual void onFinishCampCounterUpdate(int /*finishedCamps*/) {}
    virtual void onUnitsChange() {}

    virtual void onBuildingsList(const BuildingList& /*buildings*/) {}
    virtual void onBuildingAdd(Building*) {}
    virtual void onBuildingUpdate(Building*) {}
    virtual void onBuildingRemove(Building*) {}
    virtual void onChangeProcesses(Building*) {}
    virtual void onChangeAvaliableBuildings() {}

    virtual void onRequestBuildingUpdate(int /*cityId*/, int /*buildingId*/, cm::ErrorCodes, bool /*finished*/) {}
    virtual void onRequestCBPlace(const proto::CBPlaceBuilding_in&, cm::ErrorCodes) {}
    virtual void onRequestCBPlace(int /*cityId*/, int /*buildingId*/) {}
    virtual void onRequestCBSpeedUp(int /*cityId*/, int /*buildingId*/, cm::ErrorCodes) {}
    virtual void onRequestCBCancel(int /*cityId*/, int /*buildingId*/, cm::ErrorCodes) {}
    virtual void onRequestCBRemove(int /*cityId*/, int /*buildingId*/, cm::ErrorCodes) {}
    virtual void onExchange(int /*cityId*/, cm::Resource, int64_t /*count*/, cm::ErrorCodes) {}

    virtual bool onArmyEdit(int /*armyId*/, cm::ErrorCodes) { return false; }
    virtual bool onArmySpeedUp(int /*armyId*/, cm::ErrorCodes) { return false; }
    virtual bool onArmyBack(int /*armyId*/, cm::ErrorCodes) { return false; }
    virtual bool onArmyBackSpeedUp(int /*armyId*/, cm::ErrorCodes) { return false; }
    virtual void onFightEnd(const proto::FightEnd_ntfc_task&) {}

    // The city's informer does not forward these: camp and spot changes travel through `CampChangeInformer`.
    virtual void onCampAdd(const go::Tower&) {}
    virtual void onCampUpdate(const go::Tower&) {}
    virtual void onCampRemove(const go::Tower&) {}
    virtual void onSpotUpdate(const go::SpotInfo&) {}
    virtual void onSpotRemove(const go::SpotInfo&) {}

protected:
    ~CityChangeInterface() = default;
};
