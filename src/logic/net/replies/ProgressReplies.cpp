#include "quest_command.pb.h"
#include "tutorial_command.pb.h"

#include "logic/model/city/LevelPrizes.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/city/StoredResource.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/quest/TaskCenter.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/social/AchievementsPlatform.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/TutorialModel.h"

using namespace replies;

namespace {

constexpr TextId kJoinedEventText{41965119};

std::map<cm::Resource, int64_t> receivedOf(const UpsightResourceDelta* delta) {
    return delta ? delta->deltas : std::map<cm::Resource, int64_t>{};
}

/// The prizes of the level that the server has just granted, and the same achievement on the platform. Of gold, ore
/// and wood it tells what the stores took in and what they had no room for.
void announceAchievementPrize(const proto::GetAchievementPrise_in& request,
                              const std::map<cm::Resource, int64_t>& received) {
    const auto* type = StaticData::find(StaticData::current().getAchievementMap(), request.achievementid());
    if (!type || request.level() < 0 || request.level() >= type->steps_size()) {
        return;
    }
    const go::AchievementLevelStep& step = type->steps(request.level());
    std::vector<ResourceAmount> stored;
    for (const cm::Account& prize : step.prize()) {
        if (StoredResource::find(prize.resource())) {
            stored.push_back({prize.resource(), prize.count()});
        } else {
            popups().showPopupResourceGot(prize.resource(), prize.count());
        }
    }
    popups().showPopupShares(shareReceived(stored, received));
    for (const go::AchievementTypeExternalId& external : step.achievementtypeexternalids()) {
        if (external.platform() == ApplicationMetrics::getPlatform()) {
            AchievementsPlatform::unlockAchievement(external.achievementid());
        }
    }
}

void onAchievementPrize(const proto::GetAchievementPrise_out& reply, const Envelope& envelope) {
    const auto* prize = deltaOf(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createAchievement(prize, reply.indata().achievementid(), reply.indata().level(), kSend);
        announceAchievementPrize(reply.indata(), receivedOf(prize));
    }
}

/// What of each resource a reply's loot says that the player received.
std::map<cm::Resource, int64_t> receivedIn(const google::protobuf::RepeatedPtrField<cm::RobData>& loot) {
    std::map<cm::Resource, int64_t> received;
    for (const ResourceAmount& found : resourcesOf(std::vector<cm::RobData>(loot.begin(), loot.end()))) {
        received[found.resource] += found.amount;
    }
    return received;
}

/// The quest's prizes as the reply names them, and what of its gold, ore and wood the stores had no room for.
void onQuestReward(const proto::ClaimQuestReward_out& reply, const Envelope& envelope) {
    applyAndShowLoot(reply, envelope);
    if (!accepted(reply)) {
        return;
    }
    popups().showPopupLosses(shareReceived(
        resourcesOf(QuestModel::getQuestDescription(reply.indata().questid()).rewards()), receivedIn(reply.robdata())));
}

/// The daily chest's finds as the reply names them, and what of its gold, ore and wood the stores had no room for: the
/// reply names only what they took.
void onDailyChest(const proto::TaskRandomGetChest_out& reply, const Envelope& envelope) {
    const std::vector<ResourceAmount> listed = resourcesOfDrop(client().getTaskCenter()->getRandomDropId());
    applyAndShowLoot(reply, envelope);
    if (!accepted(reply)) {
        return;
    }
    popups().showPopupLosses(shareReceived(listed, receivedIn(reply.robdata())));
}

/// Prizes that the server has just granted, as their window listed them: of gold, ore and wood what the stores took in
/// and what they had no room for, and the others, such as diamonds, whole.
void announceGranted(const std::vector<ResourceAmount>& listed, const std::map<cm::Resource, int64_t>& received) {
    for (const ResourceAmount& prize : listed) {
        if (!StoredResource::find(prize.resource) && prize.amount > 0) {
            popups().showPopupResourceGot(prize.resource, prize.amount);
        }
    }
    popups().showPopupShares(shareReceived(listed, received));
}

/// A new level's resources: of gold, ore and wood what the stores took in and what they had no room for, and the
/// others, such as diamonds, whole.
void onLevelConfirmed(const proto::ConfirmNextLevelReceived_out& reply, const Envelope& envelope) {
    const auto& waiting = client().getUpdateObjects();
    const auto levelUp = std::ranges::find(waiting, reply.indata().id(), &go::UpdateObject::id);
    std::vector<ResourceAmount> listed;
    if (levelUp != waiting.end() && reply.indata().id() != 0) {
        for (const auto& [object, count] : levelPrizesOf(*levelUp)) {
            if (object.first == cm::OT_RESOURCE && cm::Resource_IsValid(static_cast<int>(object.second))) {
                listed.push_back({static_cast<cm::Resource>(object.second), count});
            }
        }
    }
    const auto* delta = deltaOf(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        announceGranted(listed, receivedOf(delta));
    }
}

/// A rank's prizes come with its first confirmation only, while the confirmed account still counts the rank due: its
/// window's opening sends it, before any press. They are told as they come, as a new level's are.
void onRankConfirmed(const proto::ConfirmNextRankReceived_out& reply, const Envelope& envelope) {
    const go::User& confirmed = client().getRealUser();
    std::vector<ResourceAmount> listed;
    const auto* rank = StaticData::find(StaticData::current().getRankMap(), confirmed.rank());
    if (rank && confirmed.nextrankreceived() > 0) {
        for (const go::SomePrise& prize : rank->prises()) {
            if (!prize.socialprise() && prize.type() == cm::OT_RESOURCE &&
                cm::Resource_IsValid(static_cast<int>(prize.spec()))) {
                listed.push_back({static_cast<cm::Resource>(prize.spec()), prize.value()});
            }
        }
    }
    const auto* delta = deltaOf(reply);
    apply(reply, envelope);
    // Mends a rank's gold lost to full stores with no word, while its window had listed the whole prize, and its
    // counters risen behind the window with none.
    if (accepted(reply)) {
        announceGranted(listed, receivedOf(delta));
    }
}

void onQuestLocations(const proto::UpdateQuestLocationsInfo_ntfc_task& task) {
    client().getDailyQuest()->updateDailyObject(task.questlocation());
}

void onQuests(const proto::UpdateUserQuestsEntity_ntfc_task& task) {
    client().getQuestModel()->updateQuests(task.userquestsentity());
}

void onTutorialStart(const proto::TutorialStart_out& reply, const Envelope& envelope) {
    // A lesson without a window of its own tells its goods as other gains are told, when they are given: a start
    // after a restart gives nothing again, and tells nothing. The banners compare with the model, and so come first.
    const auto& lessons = client().getModelsFacade()->getTutorialModel();
    if (accepted(reply) && lessons->findStaticData(reply.indata().tutorial_id()).type() != pb::tutorial::INFO) {
        popups().showPopupUpdate(reply.update());
    }
    apply(reply, envelope);
    client().getModelsFacade()->getTutorialModel()->tutorialStartResponseProcessComplete(reply.indata().tutorial_id());
}

void onTournamentRanks(const proto::GetTournamentRanks_out& reply) {
    client().getTournamentModel()->updateLeagueState(reply.league_data());
}

void onEventJoin(const proto::CTFEventJoin_out& reply, const Envelope& envelope) {
    apply(reply, envelope);
    if (accepted(reply)) {
        popups().showPopupString(locString(kJoinedEventText), engine::kWhite);
        client().getGameNotificationCenter()->delNotice(NT_CTF_EVENT);
    }
}

}  // namespace

void addProgressReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::GetAchievementPrise, onAchievementPrize);
    handlers.onReply(proto::ConfirmNextRankReceived, onRankConfirmed);
    handlers.onReply(proto::ConfirmNextLevelReceived, onLevelConfirmed);
    handlers.onReply(proto::GetPrise, apply<proto::GetPrise_out>);
    handlers.onReply(proto::GetPostingPrise, apply<proto::GetPostingPrise_out>);
    handlers.onReply(proto::TaskStoryForget, apply<proto::TaskStoryForget_out>);
    handlers.onReply(proto::TaskRandomGetPoints, apply<proto::TaskRandomGetPoints_out>);
    handlers.onReply(proto::TaskRandomForget, apply<proto::TaskRandomForget_out>);
    handlers.onReply(proto::TaskStoryGetPrise, applyAndShowLoot<proto::TaskStoryGetPrise_out>);
    handlers.onReply(proto::TaskRandomGetChest, onDailyChest);
    handlers.onReply(proto::ClaimQuestReward, onQuestReward);
    handlers.on(proto::UpdateQuestLocationsInfo_ntfc, onQuestLocations);
    handlers.on(proto::UpdateUserQuestsEntity_ntfc, onQuests);
    handlers.onReply(proto::TutorialStart, onTutorialStart);
    handlers.on(proto::GetTournamentRanks, onTournamentRanks);
    handlers.onReply(proto::CTFEventJoin, onEventJoin);
}
