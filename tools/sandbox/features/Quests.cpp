#include "sandbox/features/Quests.h"

#include <algorithm>

#include "quest_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"

// The player's quests live in the login record. A finished quest pays its rewards once, and the new quest state is
// pushed, as the real server does after any change of it.
namespace sandbox {
namespace {

pb::quest::UserQuestsEntity& questsOf(Realm& realm) {
    return *realm.player().mutable_userquestsentity();
}

const pb::quest::QuestDescription& descriptionOf(Realm& realm, std::int64_t questId) {
    const auto& all = realm.world().data.questdescriptions();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& each) { return each.id() == questId; });
    if (found == all.end()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    return *found;
}

void payReward(Realm& realm, const cm::ValuedResource& reward, proto::Update& update) {
    switch (reward.description().type()) {
    case cm::OT_RESOURCE:
        earn(realm, static_cast<cm::Resource>(reward.description().spec()), reward.amount(), update);
        break;
    case cm::OT_ITEM:
        gainItem(realm, reward.description().spec(), static_cast<int>(reward.amount()), update);
        break;
    default:
        break;
    }
}

/// How far the player's state takes an objective, and what finishes it; 0 and 0 for a kind that is not followed.
std::pair<std::int64_t, std::int64_t> progressOf(Realm& realm, const pb::quest::QuestObjectiveDescription& objective) {
    const auto& buildings = realm.city().building();
    switch (objective.objectivetype()) {
    case pb::quest::OBJECTIVE_TASK_UPGRADE_BUILDING: {
        pb::quest::QOT_UpgradeBuilding task;
        task.ParsePartialFromString(objective.data());
        std::int64_t level = 0;
        for (const go::Building& building : buildings) {
            if (building.buildingtypeid() == task.buildingtypeid()) {
                level = std::max<std::int64_t>(level, building.level());
            }
        }
        return {level, task.level()};
    }
    case pb::quest::OBJECTIVE_TASK_BUILD: {
        pb::quest::QOT_Build task;
        task.ParsePartialFromString(objective.data());
        const auto count = std::count_if(buildings.begin(), buildings.end(), [&](const go::Building& building) {
            return building.buildingtypeid() == task.buildingtypeid();
        });
        return {count, task.count()};
    }
    default:
        return {0, 0};
    }
}

void pushQuests(Realm& realm) {
    proto::UpdateUserQuestsEntity_ntfc_task task;
    *task.mutable_userquestsentity() = questsOf(realm);
    realm.push(proto::UpdateUserQuestsEntity_ntfc, task);
}

void claimReward(Realm& realm, const proto::ClaimQuestReward_in& request, proto::ClaimQuestReward_out& reply) {
    auto& quests = *questsOf(realm).mutable_quests();
    const auto quest =
        std::find_if(quests.begin(), quests.end(), [&](const auto& each) { return each.id() == request.questid(); });
    if (quest == quests.end()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    if (quest->status() != pb::quest::QUESTSTATUS_FINISHED && quest->status() != pb::quest::QUESTSTATUS_FINISHED_WAIT) {
        throw Refusal{cm::FORBIDEN};
    }
    for (const cm::ValuedResource& reward : descriptionOf(realm, quest->id()).rewards()) {
        payReward(realm, reward, *reply.mutable_update());
    }
    quest->set_status(pb::quest::QUESTSTATUS_CLAIMED);
    reply.set_questid(quest->id());
    advanceQuests(realm);
}

void getQuests(Realm& realm, const proto::GetUserQuestsEntity_in&, proto::GetUserQuestsEntity_out& reply) {
    *reply.mutable_userquestsentity() = questsOf(realm);
}

}  // namespace

void advanceQuests(Realm& realm) {
    for (pb::quest::QuestEntity& quest : *questsOf(realm).mutable_quests()) {
        if (quest.status() != pb::quest::QUESTSTATUS_AVAILABLE) {
            continue;
        }
        bool finished = true;
        for (pb::quest::QuestObjectiveEntity& objective : *quest.mutable_objectives()) {
            for (const auto& description : descriptionOf(realm, quest.id()).objectives()) {
                if (description.id() != objective.id()) {
                    continue;
                }
                if (const auto [progress, target] = progressOf(realm, description); target > 0) {
                    objective.set_progress(progress);
                    if (progress >= target) {
                        objective.set_status(pb::quest::QUESTOBJECTIVESTATUS_FINISHED);
                    }
                }
            }
            finished = finished && objective.status() == pb::quest::QUESTOBJECTIVESTATUS_FINISHED;
        }
        if (finished) {
            quest.set_status(pb::quest::QUESTSTATUS_FINISHED);
            quest.set_finished_at(realm.nowMs());
        }
    }
    pushQuests(realm);
}

void addQuests(Handlers& handlers) {
    handlers.on(claimReward);
    handlers.on(getQuests);
}

}  // namespace sandbox
