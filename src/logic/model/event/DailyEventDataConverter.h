#pragma once

#include "daily_event.pb.h"
#include "static.pb.h"

#include "logic/model/event/DailyEventModel.h"

/// Turns the server's and the static data's records into those of the `DailyEventModel`.
class DailyEventDataConverter {
public:
    static DailyEventRarity convertDailyEventRarity(go::QuestRarity rarity);
    static std::shared_ptr<DailyEventDynamic> convertDailyEventDynamic(const pb::daily_event::DailyEventEntity& entity);
    static DailyEventModel::Events convertDailyEventDynamicVector(
        const google::protobuf::RepeatedPtrField<pb::daily_event::DailyEventEntity>& entities);
    /// The most that a camp of that type drops; empty when the static data does not say.
    static std::shared_ptr<Bill> getRewardForDailyEvent(int64_t towerTypeId);
    /// The bundle must be in the `StaticData` already.
    static DailyEventModel::Kinds convertDailyEventStaticVector(const std::shared_ptr<go::VersionData>& data);
};
