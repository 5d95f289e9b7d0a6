/*
 * Answers what quests the player has, how far they are and where to go for them. The progress
 * lives in `state_`, which each server update replaces as a whole, while texts and goals come from
 * static data and are looked up by the same ids. An objective's goal is packed in its description
 * as bytes, whose message type depends on the objective type; both `getMaxProgressObjective` and
 * `generateInterfaceAction` switch on that type to unpack them. Apart from server updates, this
 * code changes a quest itself only when its reward is claimed.
 */
#include "logic/model/quest/QuestModel.h"

#include "logic/command/ProgressCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/InterfaceAction.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace quest = pb::quest;

namespace {

// Gives a pointer into the container, const if the container is, or null if no record has the id.
// The pointer must not be kept across a change to the container.
template <class Records>
auto* findById(Records& records, int64_t id) {
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const auto& record) { return record.id() == id; });
    return found == records.end() ? nullptr : &*found;
}

// The ids come in the order of the records.
template <class Records, class Predicate>
std::vector<int64_t> idsOf(const Records& records, Predicate matches) {
    std::vector<int64_t> ids;
    for (const auto& record : records) {
        if (matches(record)) {
            ids.push_back(record.id());
        }
    }
    return ids;
}

// The caller must choose the message that fits the objective type, as the bytes don't say what
// they are. The partial parse accepts a message that lacks required fields, and its result is not
// checked: empty data gives the default values, so a count reads as 0 unless the schema sets
// another default.
template <class Parameters>
Parameters parameters(const quest::QuestObjectiveDescription& description) {
    Parameters parsed;
    parsed.ParsePartialFromString(description.data());
    return parsed;
}

// `linkTo("HireUnit", 12)` makes its action from the text "[action=HireUnit, spec=12]".
InterfaceAction* linkTo(const char* action, int64_t typeId) {
    return InterfaceAction::create(formatText("[action=%s, spec=%lld]", action, typeId));
}

// A link can name a single type, so the first one stands for all. An objective with an empty list
// gets no link.
InterfaceAction* linkTo(const char* action, const google::protobuf::RepeatedField<int64_t>& typeIds) {
    return typeIds.empty() ? nullptr : linkTo(action, typeIds[0]);
}

}  // namespace

void QuestModel::updateQuests(const quest::UserQuestsEntity& quests) {
    // The new state must be in place before the signal, because listeners read it through this
    // model.
    state_ = quests;
    questsSignal.emit();
}

// The claim is sent first, and the status then changes without waiting for an answer, so the quest
// drops out of `getCompletedQuestCount` at once. No signal is emitted here, so a view has to
// refresh itself. The next `updateQuests` overwrites the local status with the server's. An
// unknown id still sends the command, but changes nothing here.
void QuestModel::getQuestReward(int64_t questId) {
    gameCommand::ClaimQuestReward::create(questId)->execute(false);
    if (Quest* claimed = getMutableQuestEntity(questId)) {
        claimed->set_status(quest::QUESTSTATUS_CLAIMED);
    }
}

const QuestModel::Quest* QuestModel::getQuestEntity(int64_t questId) const {
    return findById(state_.quests(), questId);
}

QuestModel::Quest* QuestModel::getMutableQuestEntity(int64_t questId) {
    return findById(*state_.mutable_quests(), questId);
}

// Takes a null quest, so the result of `getQuestEntity` can be passed on unchecked. The pointer
// belongs to the quest and goes stale with it.
const QuestModel::Objective* QuestModel::getObjectiveEntity(const Quest* quest, int64_t objectiveId) {
    return quest ? findById(quest->objectives(), objectiveId) : nullptr;
}

std::vector<int64_t> QuestModel::getAvailableQuestIds() const {
    return idsOf(state_.quests(), isAvailableQuest);
}

std::vector<int64_t> QuestModel::getAvailableObjectiveIds(int64_t questId) const {
    const Quest* entity = getQuestEntity(questId);
    return entity ? idsOf(entity->objectives(), isAvailableObjective) : std::vector<int64_t>();
}

// Leaves out `QUESTSTATUS_FINISHED_WAIT`, which `isFinishedQuest` accepts. With one quest
// finished, one waiting and one available, this gives 1, while `getAvailableQuestIds` gives three
// ids.
int QuestModel::getCompletedQuestCount() const {
    return static_cast<int>(std::count_if(state_.quests().begin(), state_.quests().end(), [](const Quest& entity) {
        return entity.status() == quest::QUESTSTATUS_FINISHED;
    }));
}

// Finished quests stay available until they are claimed, so a list built on this still shows them.
bool QuestModel::isAvailableQuest(const Quest& entity) {
    return entity.status() == quest::QUESTSTATUS_AVAILABLE || isFinishedQuest(&entity);
}

bool QuestModel::isFinishedQuest(const Quest* entity) {
    return entity &&
           (entity->status() == quest::QUESTSTATUS_FINISHED_WAIT || entity->status() == quest::QUESTSTATUS_FINISHED);
}

// As with quests, a finished objective remains in the list of available ones.
bool QuestModel::isAvailableObjective(const Objective& objective) {
    return objective.status() == quest::QUESTOBJECTIVESTATUS_AVAILABLE || isFinishedObjective(&objective);
}

bool QuestModel::isFinishedObjective(const Objective* objective) {
    return objective && objective->status() == quest::QUESTOBJECTIVESTATUS_FINISHED;
}

const quest::QuestDescription& QuestModel::getQuestDescription(int64_t questId) {
    if (const auto* description = StaticData::find(StaticData::current().getQuestMap(), questId)) {
        return *description;
    }
    LOG_FATAL("Can't find quest description (questId = %lld)", static_cast<long long>(questId));
    return quest::QuestDescription::default_instance();
}

const QuestModel::ObjectiveDescription& QuestModel::getObjectiveDescription(int64_t questId, int64_t objectiveId) {
    // For an unknown quest the search runs over the empty record's objectives and finds none, so
    // both the quest and the objective are logged.
    if (const auto* description = findById(getQuestDescription(questId).objectives(), objectiveId)) {
        return *description;
    }
    LOG_FATAL("Can't find quest objective description (questId = %lld, objectiveId = %lld)",
              static_cast<long long>(questId), static_cast<long long>(objectiveId));
    return ObjectiveDescription::default_instance();
}

// The goal is a number of deeds for most types, an amount for glory, valor and spirits, and the
// level to reach for upgrades and research. A new objective type needs its own case here, or its
// goal reads as 0.
int64_t QuestModel::getMaxProgressObjective(const ObjectiveDescription& description) {
    switch (description.objectivetype()) {
    case quest::OBJECTIVE_TASK_HIRE_UNITS:
        return parameters<quest::QOT_HireUnits>(description).count();
    case quest::OBJECTIVE_TASK_BUILD:
        return parameters<quest::QOT_Build>(description).count();
    case quest::OBJECTIVE_TASK_COLLECT_RESOURCES:
        return parameters<quest::QOT_CollectResource>(description).count();
    case quest::OBJECTIVE_TASK_UPGRADE_BUILDING:
        return parameters<quest::QOT_UpgradeBuilding>(description).level();
    case quest::OBJECTIVE_TASK_RESEARCH:
        return parameters<quest::QOT_Research>(description).level();
    case quest::OBJECTIVE_TASK_CRAFT_BUILDING:
        return parameters<quest::QOT_CraftBuilding>(description).count();
    case quest::OBJECTIVE_TASK_KILL_PVE:
        return parameters<quest::QOT_KillPVE>(description).count();
    case quest::OBJECTIVE_TASK_WIN_LOCATION:
        return parameters<quest::QOT_WinLocation>(description).count();
    case quest::OBJECTIVE_TASK_USE_ITEM:
        return parameters<quest::QOT_UseItem>(description).count();
    case quest::OBJECTIVE_TASK_CRAFT_CAMP:
        return parameters<quest::QOT_CraftCamp>(description).count();
    case quest::OBJECTIVE_TASK_KILL_PVP:
        return parameters<quest::QOT_KillPVP>(description).count();
    case quest::OBJECTIVE_TASK_GET_ITEM:
        return parameters<quest::QOT_GetItem>(description).count();
    case quest::OBJECTIVE_TASK_GET_GLORY:
        return parameters<quest::QOT_GetGlory>(description).value();
    case quest::OBJECTIVE_TASK_GET_VALOR:
        return parameters<quest::QOT_GetValor>(description).value();
    case quest::OBJECTIVE_TASK_GET_SPIRITS:
        return parameters<quest::QOT_GetSpirits>(description).value();
    case quest::OBJECTIVE_TASK_CAPTURE_CAMP:
        return parameters<quest::QOT_CaptureCamp>(description).count();
    case quest::OBJECTIVE_TASK_GET_LOOT:
        return parameters<quest::QOT_GetLoot>(description).count();
    case quest::OBJECTIVE_TASK_WIN_CAVE:
        return parameters<quest::QOT_WinCave>(description).count();
    case quest::OBJECTIVE_TASK_SETUP_DEFENCE:
        // Setting up a defence is done or not done, so its goal is one and no parameters are read.
        return 1;
    default:
        return 0;
    }
}

// The localised format must fit the type of objective. For a progress of 3 out of 10 units it gets
// 3 and 10; for an upgrade or research it gets the progress alone. A null objective counts as a
// progress of 0.
std::string QuestModel::getFormatTextObjective(const ObjectiveDescription& description, const Objective* objective) {
    const std::string format = locString(description.titleid());
    const int64_t progress = objective ? objective->progress() : 0;
    const bool aimsAtLevel = description.objectivetype() == quest::OBJECTIVE_TASK_UPGRADE_BUILDING ||
                             description.objectivetype() == quest::OBJECTIVE_TASK_RESEARCH;
    return aimsAtLevel ? formatText(format, progress)
                       : formatText(format, progress, getMaxProgressObjective(description));
}

// Types without a case, such as killing or collecting, have no link, so callers must be ready for
// null. An item objective that lists the ids 7 and 9 links to the inventory with 7.
InterfaceAction* QuestModel::generateInterfaceAction(const ObjectiveDescription& description) {
    switch (description.objectivetype()) {
    case quest::OBJECTIVE_TASK_HIRE_UNITS:
        return linkTo("HireUnit", parameters<quest::QOT_HireUnits>(description).unittypeid());
    case quest::OBJECTIVE_TASK_BUILD:
        return linkTo("BuildBuilding", parameters<quest::QOT_Build>(description).buildingtypeid());
    case quest::OBJECTIVE_TASK_UPGRADE_BUILDING:
        return linkTo("UpgradeBuilding", parameters<quest::QOT_UpgradeBuilding>(description).buildingtypeid());
    case quest::OBJECTIVE_TASK_RESEARCH:
        return linkTo("UpgradeTehnology", parameters<quest::QOT_Research>(description).knowledgetypeid());
    case quest::OBJECTIVE_TASK_CRAFT_BUILDING:
    case quest::OBJECTIVE_TASK_CRAFT_CAMP:
        return linkTo("CraftRecipe", parameters<quest::QOT_CraftBuilding>(description).crafttypeids());
    case quest::OBJECTIVE_TASK_USE_ITEM:
        return linkTo("ToInventory", parameters<quest::QOT_UseItem>(description).itemtypeids());
    default:
        return nullptr;
    }
}
