#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quest.pb.h"

#include "engine/base/Signal.h"

class InterfaceAction;

/// The player's quests, joined with their static descriptions.
class QuestModel {
public:
    using Quest = pb::quest::QuestEntity;
    using Objective = pb::quest::QuestObjectiveEntity;
    using ObjectiveDescription = pb::quest::QuestObjectiveDescription;

    /// Emitted by `updateQuests`, which invalidates all pointers to quests and objectives.
    engine::Signal<> questsSignal;

    void updateQuests(const pb::quest::UserQuestsEntity& quests);
    /// Claims the reward, and marks the quest as claimed at once.
    void getQuestReward(int64_t questId);

    const Quest* getQuestEntity(int64_t questId) const;
    Quest* getMutableQuestEntity(int64_t questId);
    static const Objective* getObjectiveEntity(const Quest* quest, int64_t objectiveId);
    std::vector<int64_t> getAvailableQuestIds() const;
    std::vector<int64_t> getAvailableObjectiveIds(int64_t questId) const;
    /// The quests whose reward can be claimed.
    int getCompletedQuestCount() const;

    static bool isAvailableQuest(const Quest& quest);
    static bool isFinishedQuest(const Quest* quest);
    static bool isAvailableObjective(const Objective& objective);
    static bool isFinishedObjective(const Objective* objective);

    // An unknown id is logged, and answered with an empty record.
    static const pb::quest::QuestDescription& getQuestDescription(int64_t questId);
    static const ObjectiveDescription& getObjectiveDescription(int64_t questId, int64_t objectiveId);

    /// 0 for an unknown type of objective.
    static int64_t getMaxProgressObjective(const ObjectiveDescription& description);
    static std::string getFormatTextObjective(const ObjectiveDescription& description, const Objective* objective);
    /// The link to where the objective can be done, or null.
    static InterfaceAction* generateInterfaceAction(const ObjectiveDescription& description);

private:
    pb::quest::UserQuestsEntity state_;
};
