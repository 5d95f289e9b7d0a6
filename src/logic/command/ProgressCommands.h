/*
 * Builds the requests by which a player moves through tasks, quests, tutorials, levels and ranks,
 * and those that read ratings. The commands differ mainly in their message type and in the few
 * fields they set; the factories check no argument. Requests that need no fields from the caller
 * are plain aliases of `BareCommand`, while the others fill a message and hand it to `make`.
 */
#pragma once

#include <cstdint>

#include "game.pb.h"
#include "quest_command.pb.h"
#include "tutorial_command.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

using TaskRandomGetChest = BareCommand<proto::TaskRandomGetChest, proto::TaskRandomGetChest_in>;
using TutorComplete = BareCommand<proto::TutorComplete, proto::TutorComplete_in>;
using GetPostingPrise = BareCommand<proto::GetPostingPrise, proto::GetPostingPrise_in>;

// This command and the three after it carry nothing but a task id. The message type alone tells
// the server what to do with the task, so swapping one factory for another compiles and asks for a
// different action.
struct TaskRandomForget : Command<TaskRandomForget, proto::TaskRandomForget, proto::TaskRandomForget_in> {
    static TaskRandomForget* create(int64_t taskId) {
        In in;
        in.set_taskid(taskId);
        return make(in);
    }
};

struct TaskRandomGetPoints : Command<TaskRandomGetPoints, proto::TaskRandomGetPoints, proto::TaskRandomGetPoints_in> {
    static TaskRandomGetPoints* create(int64_t taskId) {
        In in;
        in.set_taskid(taskId);
        return make(in);
    }
};

struct TaskStoryForget : Command<TaskStoryForget, proto::TaskStoryForget, proto::TaskStoryForget_in> {
    static TaskStoryForget* create(int64_t taskId) {
        In in;
        in.set_taskid(taskId);
        return make(in);
    }
};

struct TaskStoryGetPrise : Command<TaskStoryGetPrise, proto::TaskStoryGetPrise, proto::TaskStoryGetPrise_in> {
    static TaskStoryGetPrise* create(int64_t taskId) {
        In in;
        in.set_taskid(taskId);
        return make(in);
    }
};

struct ClaimQuestReward : Command<ClaimQuestReward, proto::ClaimQuestReward, proto::ClaimQuestReward_in> {
    static ClaimQuestReward* create(int64_t questId) {
        In in;
        in.set_questid(questId);
        return make(in);
    }
};

struct TutorialStartCommand : Command<TutorialStartCommand, proto::TutorialStart, proto::TutorialStart_in> {
    static TutorialStartCommand* createTutorialStartCommand(int64_t tutorialId) {
        In in;
        in.set_tutorial_id(tutorialId);
        return make(in);
    }
};

// A different request from the `TutorComplete` alias above: it has its own message type and names
// the tutorial that was finished.
struct TutorialCompleteCommand : Command<TutorialCompleteCommand, proto::TutorialComplete, proto::TutorialComplete_in> {
    static TutorialCompleteCommand* createTutorialCompleteCommand(int64_t tutorialId) {
        In in;
        in.set_tutorial_id(tutorialId);
        return make(in);
    }
};

struct GetAchievementPrise : Command<GetAchievementPrise, proto::GetAchievementPrise, proto::GetAchievementPrise_in> {
    // The level comes first and the achievement second. Both are plain `int`, so swapped arguments
    // compile without a word and ask for the wrong prize.
    static GetAchievementPrise* create(int level, int achievementId) {
        In in;
        in.set_level(level);
        in.set_achievementid(achievementId);
        return make(in);
    }
};

struct GetPrise : Command<GetPrise, proto::GetPrise, proto::GetPrise_in> {
    static GetPrise* create(int prizeId) {
        In in;
        in.set_id(prizeId);
        return make(in);
    }
};

struct ConfirmNextLevelReceived
    : Command<ConfirmNextLevelReceived, proto::ConfirmNextLevelReceived, proto::ConfirmNextLevelReceived_in> {
    // The flag is written whether it is true or false, so the request states the player's choice
    // either way.
    static ConfirmNextLevelReceived* create(int64_t levelUpId, bool confirmSocialAction) {
        In in;
        in.set_id(levelUpId);
        in.set_confirmsocialaction(confirmSocialAction);
        return make(in);
    }
};

struct ConfirmNextRankReceived
    : Command<ConfirmNextRankReceived, proto::ConfirmNextRankReceived, proto::ConfirmNextRankReceived_in> {
    /// `listener` hears the reply.
    static ConfirmNextRankReceived* create(bool confirmSocialAction, Router::RouterListener* listener = nullptr) {
        // No rank is named here, unlike the level confirmation above, which carries the id of the
        // level-up. A null listener is the default, for callers that don't wait for the reply.
        In in;
        in.set_confirmsocialaction(confirmSocialAction);
        return make(in, listener);
    }
};

struct GetRankFriends : Command<GetRankFriends, proto::GetRankFriends, proto::GetRankFriends_in> {
    static GetRankFriends* create(int rankId) {
        In in;
        in.set_rankid(rankId);
        return make(in);
    }
};

struct GetRating : Command<GetRating, proto::GetRating, proto::GetRating_in> {
    // The two enums are distinct types, so the compiler rejects a swapped rating and period; `top`
    // is passed on without a range check.
    static GetRating* create(cm::Ratings rating, cm::RatingType period, int top) {
        In in;
        in.set_rating(rating);
        in.set_ratingtype(period);
        in.set_top(top);
        return make(in);
    }
};

struct GetTournamentRanks : Command<GetTournamentRanks, proto::GetTournamentRanks, proto::GetTournamentRanks_in> {
    static GetTournamentRanks* createGetTournamentRanks() {
        In in;
        // The caller has no tournament to choose: the field is set to 0 in each request made here.
        in.set_obsolete_tournamentid(0);
        return make(in);
    }
};

}  // namespace gameCommand
