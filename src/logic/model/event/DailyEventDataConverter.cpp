/*
 * Builds the model's daily event records from protobuf messages: events from server replies, kinds
 * from the static data. The functions keep no state. A kind's reward is not in its own record but
 * is worked out from the camp type it names, by way of that camp's drop table.
 */
#include "logic/model/event/DailyEventDataConverter.h"

#include "logic/core/Logger.h"
#include "logic/model/BillConverter.h"
#include "logic/model/GeometryDataConverter.h"
#include "logic/rules/StaticData.h"

// Any value other than the two named ones, including one added to the enum later, becomes
// `COMMON`.
DailyEventRarity DailyEventDataConverter::convertDailyEventRarity(go::QuestRarity rarity) {
    switch (rarity) {
    case go::RARE:
        return DailyEventRarity::RARE;
    case go::UNCOMMON:
        return DailyEventRarity::UNCOMMON;
    default:
        return DailyEventRarity::COMMON;
    }
}

std::shared_ptr<DailyEventDynamic> DailyEventDataConverter::convertDailyEventDynamic(
    const pb::daily_event::DailyEventEntity& entity) {
    // The braces fill the fields by position, so the order must match the struct's declaration;
    // swapping the two ids would still compile.
    return std::make_shared<DailyEventDynamic>(
        DailyEventDynamic{entity.id(), entity.quest_object_id(), entity.attack_time_milliseconds(),
                          GeometryDataConverter().convertCoordinatePoint(entity.target_coordinates())});
}

DailyEventModel::Events DailyEventDataConverter::convertDailyEventDynamicVector(
    const google::protobuf::RepeatedPtrField<pb::daily_event::DailyEventEntity>& entities) {
    DailyEventModel::Events events;
    for (const pb::daily_event::DailyEventEntity& entity : entities) {
        events.push_back(convertDailyEventDynamic(entity));
    }
    return events;
}

// Follows the camp type to its drop id, then to the drop's lines. If either lookup fails, the
// error is logged and the bill is returned without items, so callers never get null.
std::shared_ptr<Bill> DailyEventDataConverter::getRewardForDailyEvent(int64_t towerTypeId) {
    auto reward = std::make_shared<Bill>();
    const go::TowerType* camp = StaticData::find(StaticData::current().getCampTypeMap(), towerTypeId);
    if (!camp) {
        LOG_ERROR("Can't generate reward for daily event with towerType = %lld", static_cast<long long>(towerTypeId));
        return reward;
    }
    const go::Drop* drop = StaticData::find(StaticData::current().getDropMap(), camp->dropid());
    if (!drop) {
        LOG_ERROR("Can't generate reward for daily event with dropId = %lld", static_cast<long long>(camp->dropid()));
        return reward;
    }
    for (const go::DropLine& line : drop->lines()) {
        // A line for which `getIconDrop` yields nothing to show is left out of the reward.
        if (StaticData::ObjectKey shown; StaticData::getIconDrop(line, shown)) {
            reward->items.push_back(
                BillConverter().convertCountableBillItem(shown.first, shown.second, line.maxdropvalue()));
        }
    }
    return reward;
}

// The kinds come from the bundle passed in, but their rewards are looked up in
// `StaticData::current()`. That is why the bundle has to be installed there first; otherwise camps
// new in it would be missing and their rewards empty.
DailyEventModel::Kinds DailyEventDataConverter::convertDailyEventStaticVector(
    const std::shared_ptr<go::VersionData>& data) {
    DailyEventModel::Kinds kinds;
    for (const go::QuestObject& record : data->daily_event_objects()) {
        kinds.push_back(std::make_shared<DailyEventStatic>(
            DailyEventStatic{record.id(), record.towertypeid(), convertDailyEventRarity(record.rarity()),
                             getRewardForDailyEvent(record.towertypeid())}));
    }
    return kinds;
}
