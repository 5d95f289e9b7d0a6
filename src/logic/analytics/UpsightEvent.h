#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "static.pb.h"

class UpsightDiamSpend;
class UpsightResourceDelta;

namespace mclient {
struct TargetData;
}

/// One analytics event. It starts with the player's id and the level of the city hall.
///
///     std::make_shared<UpsightEvent>()->setSt1("ads")->setName("shown")->sendEvent();
///
/// The chained setters need an event that a shared pointer owns; any other has its fields written directly.
class UpsightEvent : public std::enable_shared_from_this<UpsightEvent> {
public:
    using Data = std::map<std::string, std::string>;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using List = std::vector<UpsightEvent>;

    /// A level or value that is neither shown nor sent.
    static constexpr int32_t kUnset = -1;

    /// Sends the events in order, and empties the list if asked to.
    static void autoSending(List& events, bool deleteAfterSending);

    // The factories below send their events and return an empty list when `send` is true. Otherwise they return them.

    // What the player did (GameActionEvents.cpp).

    static List createWriteFileError(const std::string& filename, bool flag, bool send);
    static List createProtobufParseError(const std::string& filename, bool send);
    /// These three read the process, and so come before the update that removes it.
    static List createCraftCollect(int cityId, int64_t buildingId, const std::string& processKey, bool send);
    static List createCraftCampCollect(int64_t campId, const std::string& processKey, int efficiency, bool send);
    static List createArmyUnitTrainCancel(int cityId, int64_t buildingId, const std::string& processKey, bool send);
    static List createFightWatch(cm::TargetType targetType, bool watch, int level, bool send);
    static List createTutor(const std::string& st2, const std::string& name, bool send);
    static List createPushNotificationResponse(const std::string& st2, bool send);
    static List createMilestonesChatMsgSend(bool send);
    static List createMilestonesNeighbourSector(bool send);
    static List createMilestonesCoordinatesMap(bool send);
    static List createMilestonesPvp(const std::string& name, bool send);

    // One event for each resource of a delta (ResourceEvents.cpp).

    using Delta = const UpsightResourceDelta*;

    static List createDeltaResourcesEvents(Delta delta, bool send);
    static List createPickupResource(Delta delta, int cityId, int64_t buildingId, bool send);
    /// `target` may be null.
    static List createArmyRelease(Delta delta, const mclient::TargetData* target, bool send);
    static List createArmyAttack(Delta delta, const mclient::TargetData* target, bool send);
    static List createArmyDefence(Delta delta, int64_t hours, bool send);
    static List createCancel(Delta delta, const std::string& name, bool send);
    static List createBuilding(Delta delta, int cityId, int64_t buildingId, bool send);
    static List createCraftRes(Delta delta, int64_t recipeId, bool send);
    /// Without the technology, these two return the unlabelled events and send nothing.
    static List createTechnologyUpgrageRes(Delta delta, int64_t technologyId, bool send);
    static List createArmyUnitTrainRes(Delta delta, int64_t unitTypeId, bool send);
    static List createThiefBuyForRes(Delta delta, const std::string& name, bool send);
    static List createAchievement(Delta delta, int achievementId, int level, bool send);
    static List createBuy(Delta delta, int cityId, bool send);

    // One event for the paid and one for the bonus crystals of a spend, which may be null (PurchaseEvents.cpp).

    using Spend = const UpsightDiamSpend*;

    static List createOnlyDiamondsDifference(Spend spend);
    static UpsightEvent createSpeedUpSingle(const pb::process::Process& process, const std::string& currency);
    static List createSpeedUp(const pb::process::Process& process, Spend spend, bool send);
    static List createCraft(int64_t recipeId, Spend spend, bool send);
    static List createArmy(const pb::army::Army& army, int hours, Spend spend, bool send);
    static List createBuyShield(int64_t shieldId, Spend spend, bool send);
    static List createThiefNext(const std::string& name, Spend spend, bool send);
    static List createNickChange(int count, Spend spend, bool send);
    static List createTeleport(const std::string& name, int count, Spend spend, bool send);
    static List createArsenalReset(int count, Spend spend, bool send);
    static List createSpy(Spend spend, bool send);
    static List createClanCreate(Spend spend, bool send);
    static List createBuildingConstact(int buildingTypeId, int level, Spend spend, bool send);
    static List createBuildingUpgrade(int buildingTypeId, int level, Spend spend, bool send);
    static List createBuildingUpgradeOnlyCrystallPriceBuilding(int buildingTypeId, int level, Spend spend, bool send);
    static List createBuildingDelete(int buildingTypeId, Spend spend, bool send);
    static List createArmyUnitTrain(int64_t unitTypeId, int64_t count, Spend spend, bool send);
    static List createTechnologyUpgrade(int64_t technologyId, Spend spend, bool send);
    static List createThiefBuyForCrystals(int count, Spend spend, bool send);
    static List createArmySpeedUp(const std::string& name, int64_t time, Spend spend, bool send);
    static List createResetDaily(const std::string& name, int count, Spend spend, bool send);
    static List createBuyResource(cm::Resource resource, int64_t count, int cityId, Spend spend, bool send);

    UpsightEvent();

    std::shared_ptr<UpsightEvent> setName(std::string text);
    std::shared_ptr<UpsightEvent> setSt1(std::string text);
    std::shared_ptr<UpsightEvent> setSt2(std::string text);
    std::shared_ptr<UpsightEvent> setSt3(std::string text);
    std::shared_ptr<UpsightEvent> setLevel(int32_t number);
    std::shared_ptr<UpsightEvent> setValue(int32_t number);
    std::shared_ptr<UpsightEvent> addData(std::string key, std::string text);

    void sendEvent() const;

    /// The categories, name, level and value that are set, each under its key in a request.
    Fields getFields() const;
    /// Both data maps as one object, unescaped; "" when they are empty.
    std::string getData() const;
    /// One line for logs.
    std::string toString() const;

    std::string name;  ///< An event without one is not sent.
    std::string st1;
    std::string st2;
    std::string st3;
    int32_t level = kUnset;
    int32_t value = kUnset;
    Data textData;
    Data numericData;
};
