#include "sandbox/features/Quests.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "city_command.pb.h"
#include "quest_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"
#include "sandbox/features/Troops.h"

// The player's quests live in the login record. Their objectives follow the player's state after every request and
// every tick, whichever feature changed it; a change is pushed, as the real server does. A claim pays the rewards once
// and opens the next quest of the line that waits.
namespace sandbox {
namespace {

namespace quest = pb::quest;

/// What the player has of a kind: buildings of a type, units of a type, or a resource.
using Counted = std::pair<cm::ObjectType, std::int64_t>;
/// Sorted by what is counted, each once. It may be taken after every request and tick, so it is kept flat.
using Tally = std::vector<std::pair<Counted, std::int64_t>>;

/// The tally that the quests last saw, so that the next look can tell what has come since.
constexpr const char* kSeenRecord = "questsSeen";

quest::UserQuestsEntity& questsOf(Realm& realm) {
    return *realm.player().mutable_userquestsentity();
}

const quest::QuestDescription* descriptionOf(Realm& realm, std::int64_t questId) {
    return findById(realm.world().data.questdescriptions(), questId);
}

/// Returns what the player received: of a resource, what the stores took.
std::int64_t payReward(Realm& realm, const cm::ValuedResource& reward, proto::Update& update) {
    switch (reward.description().type()) {
    case cm::OT_RESOURCE:
        return earn(realm, static_cast<cm::Resource>(reward.description().spec()), reward.amount(), update);
    case cm::OT_ITEM:
        gainItem(realm, reward.description().spec(), static_cast<int>(reward.amount()), update);
        return reward.amount();
    default:
        return 0;
    }
}

Tally tallyOf(Realm& realm) {
    Tally tally;
    go::City& city = realm.city();
    for (const go::Building& building : city.building()) {
        if (building.level() >= 1) {
            tally.push_back({{cm::OT_BUILDING, building.buildingtypeid()}, 1});
        }
    }
    const auto addTroops = [&](const Troops& troops) {
        for (const auto& [unitTypeId, count] : troops) {
            tally.push_back({{cm::OT_UNIT, unitTypeId}, count});
        }
    };
    for (const pb::unit::Unit& stack : city.reserve()) {
        tally.push_back({{cm::OT_UNIT, stack.unittypeid()}, stack.count()});
    }
    addTroops(troopsOf(city.defencearmy()));
    for (const pb::army::Army& army : city.attackarmies()) {
        addTroops(troopsOf(army));
    }
    for (const cm::Account& account : city.accounts()) {
        tally.push_back({{cm::OT_RESOURCE, account.resource()}, account.count()});
    }
    tally.push_back({{cm::OT_RESOURCE, cm::DIAMOND}, realm.user().diamonds()});

    std::sort(tally.begin(), tally.end());
    Tally merged;
    for (const auto& [counted, amount] : tally) {
        if (!merged.empty() && merged.back().first == counted) {
            merged.back().second += amount;
        } else {
            merged.push_back({counted, amount});
        }
    }
    return merged;
}

Counted countedOf(const cm::ValuedResource& line) {
    return {line.description().type(), line.description().spec()};
}

bool sameAs(const cm::Bill& bill, const Tally& tally) {
    return std::equal(bill.game_objects().begin(), bill.game_objects().end(), tally.begin(), tally.end(),
                      [](const cm::ValuedResource& line, const auto& entry) {
                          return countedOf(line) == entry.first && line.amount() == entry.second;
                      });
}

cm::Bill billOf(const Tally& tally) {
    cm::Bill bill;
    for (const auto& [counted, amount] : tally) {
        cm::ValuedResource& line = *bill.add_game_objects();
        line.mutable_description()->set_type(counted.first);
        line.mutable_description()->set_spec(counted.second);
        line.set_amount(amount);
    }
    return bill;
}

/// What the state shows now, and what has come since the last look; a collection counts only what it brought in.
/// The state is counted only when an open objective asks, since this runs after every request and tick.
class Change {
public:
    Change(Realm& realm, bool collecting)
        : realm_(realm),
          seen_(realm.hasRecord(kSeenRecord) ? &realm.record<cm::Bill>(kSeenRecord) : nullptr),
          collecting_(collecting) {}

    bool collecting() const { return collecting_; }

    std::int64_t current(Counted counted) {
        const Tally& now = this->now();
        const auto found = std::lower_bound(now.begin(), now.end(), counted,
                                            [](const auto& entry, const Counted& key) { return entry.first < key; });
        return found != now.end() && found->first == counted ? found->second : 0;
    }

    /// Nothing has come before the first look.
    std::int64_t gained(Counted counted) {
        const std::int64_t now = current(counted);
        if (!seen_) {
            return 0;
        }
        const auto& lines = seen_->game_objects();
        const auto before =
            std::lower_bound(lines.begin(), lines.end(), counted,
                             [](const cm::ValuedResource& line, const Counted& key) { return countedOf(line) < key; });
        const std::int64_t was = before != lines.end() && countedOf(*before) == counted ? before->amount() : 0;
        return std::max<std::int64_t>(now - was, 0);
    }

    /// Keeps what was counted for the next look.
    void remember() {
        if (now_ && (!seen_ || !sameAs(*seen_, *now_))) {
            realm_.record<cm::Bill>(kSeenRecord) = billOf(*now_);
        }
    }

private:
    const Tally& now() {
        if (!now_) {
            now_ = tallyOf(realm_);
        }
        return *now_;
    }

    Realm& realm_;
    const cm::Bill* seen_;
    bool collecting_;
    std::optional<Tally> now_;
};

std::int64_t buildingLevelOf(Realm& realm, std::int64_t buildingTypeId) {
    std::int64_t level = 0;
    for (const go::Building& building : realm.city().building()) {
        if (building.buildingtypeid() == buildingTypeId) {
            level = std::max<std::int64_t>(level, building.level());
        }
    }
    return level;
}

std::int64_t knowledgeLevelOf(Realm& realm, std::int64_t knowledgeTypeId) {
    const go::Knowledge* knowledge = findById(realm.country().knowledges(), knowledgeTypeId);
    return knowledge ? knowledge->level() : 0;
}

template <class Task>
Task taskOf(const quest::QuestObjectiveDescription& objective) {
    Task task;
    task.ParsePartialFromString(objective.data());
    return task;
}

/// A count that either is what the state holds, or grows by what has come since the quest was opened.
std::int64_t counted(Change& change, Counted what, cm::CounterType counter, std::int64_t progress, std::int64_t target,
                     bool arrived = true) {
    if (counter == cm::COUNTER_ABSOLUTE) {
        return std::min(change.current(what), target);
    }
    // What came otherwise is looked at all the same, so that it never counts later.
    const std::int64_t gained = change.gained(what);
    return std::min(progress + (arrived ? gained : 0), target);
}

/// How far the player's state takes an objective, and what finishes it; a target of 0 for a kind that is not followed.
std::pair<std::int64_t, std::int64_t> progressOf(Realm& realm, const quest::QuestObjectiveDescription& objective,
                                                 std::int64_t progress, Change& change) {
    switch (objective.objectivetype()) {
    case quest::OBJECTIVE_TASK_UPGRADE_BUILDING: {
        const auto task = taskOf<quest::QOT_UpgradeBuilding>(objective);
        return {buildingLevelOf(realm, task.buildingtypeid()), task.level()};
    }
    case quest::OBJECTIVE_TASK_RESEARCH: {
        const auto task = taskOf<quest::QOT_Research>(objective);
        return {knowledgeLevelOf(realm, task.knowledgetypeid()), task.level()};
    }
    case quest::OBJECTIVE_TASK_BUILD: {
        const auto task = taskOf<quest::QOT_Build>(objective);
        return {counted(change, {cm::OT_BUILDING, task.buildingtypeid()}, task.countertype(), progress, task.count()),
                task.count()};
    }
    case quest::OBJECTIVE_TASK_HIRE_UNITS: {
        const auto task = taskOf<quest::QOT_HireUnits>(objective);
        return {counted(change, {cm::OT_UNIT, task.unittypeid()}, task.countertype(), progress, task.count()),
                task.count()};
    }
    case quest::OBJECTIVE_TASK_COLLECT_RESOURCES: {
        const auto task = taskOf<quest::QOT_CollectResource>(objective);
        return {counted(change, {cm::OT_RESOURCE, task.res()}, task.countertype(), progress, task.count(),
                        change.collecting()),
                task.count()};
    }
    case quest::OBJECTIVE_TASK_SETUP_DEFENCE:
        return {isManned(realm.city().defencearmy()) ? 1 : 0, 1};
    default:
        return {0, 0};
    }
}

/// Brings the open quests up to the player's state, and remembers what it saw. True when a quest changed.
bool follow(Realm& realm, bool collecting) {
    Change change(realm, collecting);
    bool changed = false;
    for (quest::QuestEntity& entity : *questsOf(realm).mutable_quests()) {
        const quest::QuestDescription* description = descriptionOf(realm, entity.id());
        if (entity.status() != quest::QUESTSTATUS_AVAILABLE || !description) {
            continue;
        }
        bool finished = true;
        for (quest::QuestObjectiveEntity& objective : *entity.mutable_objectives()) {
            const quest::QuestObjectiveDescription* task = findById(description->objectives(), objective.id());
            if (task && objective.status() == quest::QUESTOBJECTIVESTATUS_AVAILABLE) {
                if (const auto [progress, target] = progressOf(realm, *task, objective.progress(), change);
                    target > 0) {
                    if (progress != objective.progress()) {
                        objective.set_progress(progress);
                        changed = true;
                    }
                    if (progress >= target) {
                        objective.set_status(quest::QUESTOBJECTIVESTATUS_FINISHED);
                        changed = true;
                    }
                }
            }
            finished = finished && objective.status() == quest::QUESTOBJECTIVESTATUS_FINISHED;
        }
        if (finished) {
            entity.set_status(quest::QUESTSTATUS_FINISHED);
            entity.set_finished_at(realm.nowMs());
            changed = true;
        }
    }
    change.remember();
    return changed;
}

/// The first quest of the record that waits becomes the player's, with its objectives counted from now on: what the
/// claim's rewards brought counts for none.
void openNextQuest(Realm& realm) {
    auto& quests = *questsOf(realm).mutable_quests();
    const auto waiting = std::find_if(quests.begin(), quests.end(),
                                      [](const auto& each) { return each.status() == quest::QUESTSTATUS_WAIT; });
    if (waiting == quests.end()) {
        return;
    }
    waiting->set_status(quest::QUESTSTATUS_AVAILABLE);
    waiting->set_get_at(realm.nowMs());
    for (quest::QuestObjectiveEntity& objective : *waiting->mutable_objectives()) {
        objective.set_status(quest::QUESTOBJECTIVESTATUS_AVAILABLE);
        objective.set_progress(0);
    }
    realm.record<cm::Bill>(kSeenRecord) = billOf(tallyOf(realm));
}

void pushQuests(Realm& realm) {
    proto::UpdateUserQuestsEntity_ntfc_task task;
    *task.mutable_userquestsentity() = questsOf(realm);
    realm.push(proto::UpdateUserQuestsEntity_ntfc, task);
}

void claimReward(Realm& realm, const proto::ClaimQuestReward_in& request, proto::ClaimQuestReward_out& reply) {
    auto& quests = *questsOf(realm).mutable_quests();
    const auto claimed =
        std::find_if(quests.begin(), quests.end(), [&](const auto& each) { return each.id() == request.questid(); });
    const quest::QuestDescription* description = descriptionOf(realm, request.questid());
    if (claimed == quests.end() || !description) {
        throw Refusal{cm::INCORRECTDATA};
    }
    if (claimed->status() != quest::QUESTSTATUS_FINISHED && claimed->status() != quest::QUESTSTATUS_FINISHED_WAIT) {
        throw Refusal{cm::FORBIDEN};
    }
    // The reply names what the player received, for the game to tell him.
    for (const cm::ValuedResource& reward : description->rewards()) {
        if (const std::int64_t received = payReward(realm, reward, *reply.mutable_update()); received > 0) {
            cm::RobData& found = *reply.add_robdata();
            found.set_type(reward.description().type());
            found.set_spec(reward.description().spec());
            found.set_stealvalue(received);
        }
    }
    claimed->set_status(quest::QUESTSTATUS_CLAIMED);
    reply.set_questid(request.questid());
    openNextQuest(realm);
    advanceQuests(realm);
}

void getQuests(Realm& realm, const proto::GetUserQuestsEntity_in&, proto::GetUserQuestsEntity_out& reply) {
    *reply.mutable_userquestsentity() = questsOf(realm);
}

void followQuests(Realm& realm, const Message* request) {
    if (follow(realm, dynamic_cast<const proto::TechPickUp_in*>(request) != nullptr)) {
        pushQuests(realm);
    }
}

}  // namespace

void advanceQuests(Realm& realm) {
    follow(realm, false);
    pushQuests(realm);
}

void followQuestsNow(Realm& realm) {
    if (follow(realm, false)) {
        pushQuests(realm);
    }
}

void addQuests(Handlers& handlers) {
    handlers.on(claimReward);
    handlers.on(getQuests);
    handlers.onSettled(followQuests);
}

}  // namespace sandbox
