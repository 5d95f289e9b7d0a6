#include "quest_command.pb.h"
#include "tutorial_command.pb.h"

#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"

using namespace replies;

namespace {

constexpr TextId kJoinedEventText{41965119};

void onAchievementPrize(const proto::GetAchievementPrise_out& reply, const Envelope& envelope) {
    const auto* prize = deltaOf(reply);
    apply(reply, envelope);
    if (accepted(reply)) {
        UpsightEvent::createAchievement(prize, reply.indata().achievementid(), reply.indata().level(), kSend);
    }
}

void onQuestLocations(const proto::UpdateQuestLocationsInfo_ntfc_task& task) {
    client().getDailyQuest()->updateDailyObject(task.questlocation());
}

void onQuests(const proto::UpdateUserQuestsEntity_ntfc_task& task) {
    client().getQuestModel()->updateQuests(task.userquestsentity());
}

void onTutorialStart(const proto::TutorialStart_out& reply, const Envelope& envelope) {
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
    handlers.onReply(proto::ConfirmNextRankReceived, apply<proto::ConfirmNextRankReceived_out>);
    handlers.onReply(proto::ConfirmNextLevelReceived, apply<proto::ConfirmNextLevelReceived_out>);
    handlers.onReply(proto::GetPrise, apply<proto::GetPrise_out>);
    handlers.onReply(proto::GetPostingPrise, apply<proto::GetPostingPrise_out>);
    handlers.onReply(proto::TaskStoryForget, apply<proto::TaskStoryForget_out>);
    handlers.onReply(proto::TaskRandomGetPoints, apply<proto::TaskRandomGetPoints_out>);
    handlers.onReply(proto::TaskRandomForget, apply<proto::TaskRandomForget_out>);
    handlers.onReply(proto::TaskStoryGetPrise, applyAndShowLoot<proto::TaskStoryGetPrise_out>);
    handlers.onReply(proto::TaskRandomGetChest, applyAndShowLoot<proto::TaskRandomGetChest_out>);
    handlers.onReply(proto::ClaimQuestReward, applyAndShowLoot<proto::ClaimQuestReward_out>);
    handlers.on(proto::UpdateQuestLocationsInfo_ntfc, onQuestLocations);
    handlers.on(proto::UpdateUserQuestsEntity_ntfc, onQuests);
    handlers.onReply(proto::TutorialStart, onTutorialStart);
    handlers.on(proto::GetTournamentRanks, onTournamentRanks);
    handlers.onReply(proto::CTFEventJoin, onEventJoin);
}
