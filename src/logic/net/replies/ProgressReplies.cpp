#include "quest_command.pb.h"
#include "tutorial_command.pb.h"

#include "logic/net/replies/ReplySteps.h"

using namespace replies;

void addProgressReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::GetAchievementPrise, apply<proto::GetAchievementPrise_out>);
    handlers.onReply(proto::ConfirmNextRankReceived, apply<proto::ConfirmNextRankReceived_out>);
    handlers.onReply(proto::GetPrise, apply<proto::GetPrise_out>);
    handlers.onReply(proto::GetPostingPrise, apply<proto::GetPostingPrise_out>);
    handlers.onReply(proto::ConfirmNextLevelReceived, apply<proto::ConfirmNextLevelReceived_out>);
    handlers.onReply(proto::TaskStoryForget, apply<proto::TaskStoryForget_out>);
    handlers.onReply(proto::TaskRandomGetPoints, apply<proto::TaskRandomGetPoints_out>);
    handlers.onReply(proto::TaskRandomForget, apply<proto::TaskRandomForget_out>);
    handlers.onReply(proto::TaskStoryGetPrise, apply<proto::TaskStoryGetPrise_out>);
    handlers.onReply(proto::TaskRandomGetChest, apply<proto::TaskRandomGetChest_out>);
    handlers.onReply(proto::ClaimQuestReward, apply<proto::ClaimQuestReward_out>);
    handlers.onReply(proto::TutorialStart, apply<proto::TutorialStart_out>);
    handlers.onReply(proto::CTFEventJoin, apply<proto::CTFEventJoin_out>);
}
