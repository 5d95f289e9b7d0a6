/*
 * Keeps the player's held tasks and their points, all in the task data of his user record. Actions
 * arrive through advanceTasks, which moves the matching entries; getPoints then turns a completed
 * entry into points and swaps it for another, and getChest clears the points once a chest is set.
 * A forgotten entry keeps its place until its cool-down ends, when the tick swaps it through the
 * same replaceTask. The sample tasks are seeded by the tick or by the first counted action,
 * whichever comes first.
 */
#include "sandbox/features/Tasks.h"

#include <algorithm>

#include "game.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Items.h"

// The daily tasks: a done task gives its key points and makes room for another, ten keys fill the chest, and a
// dropped task cools down before a new one takes its place. Each task moves as the player does what it asks, counted by
// the feature where that happens.
namespace sandbox {
namespace {

constexpr int kChestKeys = 10;
constexpr std::int64_t kSecondMs = 1000;

// Mutable access creates the field when it is absent, and seedTasks goes by the field's presence.
go::TaskData& taskData(Realm& realm) {
    return *realm.user().mutable_taskdata();
}

const go::Task& staticTask(Realm& realm, std::int64_t id) {
    const auto& tasks = realm.world().data.tasks();
    const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const go::Task& task) { return task.id() == id; });
    if (found == tasks.end()) {
        throw Refusal{cm::NOTFIND};
    }
    return *found;
}

// The reference points into the held list, so it must not be used once replaceTask has erased the
// entry.
go::TaskDataItem& heldTask(Realm& realm, std::int64_t id) {
    auto& random = *taskData(realm).mutable_random();
    const auto found = std::find_if(random.begin(), random.end(), [&](const auto& item) { return item.id() == id; });
    if (found == random.end()) {
        throw Refusal{cm::NOTFIND};
    }
    return *found;
}

void reportTask(proto::Update& update, cm::ActionType type, const go::TaskDataItem& item) {
    go::UpdateTaskData& entry = *update.add_taskdata();
    entry.set_type(type);
    *entry.mutable_item() = item;
}

// This entry carries no item, only the totals; a drop id of 0 tells that no chest is waiting.
void reportPoints(Realm& realm, proto::Update& update) {
    go::UpdateTaskData& entry = *update.add_taskdata();
    entry.set_type(cm::CHANGE);
    entry.set_points(taskData(realm).points());
    entry.set_randomdropid(taskData(realm).randomdropid());
}

/// The next static task after the one replaced that the player does not hold, or none.
const go::Task* nextTask(Realm& realm, std::int64_t replaced) {
    const auto& tasks = realm.world().data.tasks();
    const auto& random = taskData(realm).random();
    const auto held = [&](const go::Task& task) {
        return std::any_of(random.begin(), random.end(), [&](const auto& item) { return item.id() == task.id(); });
    };
    const auto start =
        std::find_if(tasks.begin(), tasks.end(), [&](const go::Task& task) { return task.id() == replaced; });
    // The walk starts just after the replaced task and wraps round: with four tasks and the third
    // replaced, it tries the fourth, the first and the second. The replaced one is ruled out by
    // its id, as it has already left the held list by now.
    for (int step = 1; step <= tasks.size(); ++step) {
        const go::Task& candidate = tasks[(static_cast<int>(start - tasks.begin()) + step) % tasks.size()];
        if (candidate.id() != replaced && !held(candidate)) {
            return &candidate;
        }
    }
    return nullptr;
}

/// Takes the task away and gives the next one in its place.
void replaceTask(Realm& realm, std::int64_t id, proto::Update& update) {
    auto& random = *taskData(realm).mutable_random();
    // The id must be one that is held, since the entry found is read without a check; both callers
    // take it from the list.
    const auto old = std::find_if(random.begin(), random.end(), [&](const auto& item) { return item.id() == id; });
    reportTask(update, cm::REMOVE, *old);
    const go::TaskDataItem removed = *old;
    random.erase(old);
    // When the player holds all the other static tasks, nothing is added and the list stays one
    // shorter.
    if (const go::Task* next = nextTask(realm, removed.id())) {
        go::TaskDataItem& item = *random.Add();
        item.set_id(next->id());
        item.set_points(next->points());
        item.set_current(0);
        reportTask(update, cm::ADD, item);
    }
}

void getPoints(Realm& realm, const proto::TaskRandomGetPoints_in& request, proto::TaskRandomGetPoints_out& reply) {
    go::TaskDataItem& item = heldTask(realm, request.taskid());
    if (!item.complete() || item.cooldowntill() > 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    go::TaskData& data = taskData(realm);
    // A waiting chest blocks further points until getChest has cleared its drop id.
    if (data.randomdropid() != 0) {
        throw Refusal{cm::INCORRECTDATA};
    }
    data.set_points(data.points() + staticTask(realm, item.id()).points());
    // The points may pass the mark: 8 and 3 more make 11 and set the chest. With no chest in the
    // static data they just go on adding up.
    if (data.points() >= kChestKeys && !realm.world().data.taskchests().empty()) {
        data.set_randomdropid(realm.world().data.taskchests(0).chestid());
    }
    proto::Update& update = *reply.mutable_update();
    reportPoints(realm, update);
    // This comes last because it erases the entry that `item` refers to.
    replaceTask(realm, request.taskid(), update);
}

void getChest(Realm& realm, const proto::TaskRandomGetChest_in&, proto::TaskRandomGetChest_out& reply) {
    go::TaskData& data = taskData(realm);
    const std::int64_t dropId = data.randomdropid();
    const auto& drops = realm.world().data.drop();
    const auto drop =
        std::find_if(drops.begin(), drops.end(), [&](const go::Drop& each) { return each.id() == dropId; });
    if (dropId == 0 || drop == drops.end()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    proto::Update& update = *reply.mutable_update();
    // The reply names what the player received: of a resource, what the stores took.
    for (const go::DropLine& line : drop->lines()) {
        std::int64_t received = line.maxdropvalue();
        if (line.droptype() == cm::OT_RESOURCE) {
            received = earn(realm, static_cast<cm::Resource>(line.dropspec()), line.maxdropvalue(), update);
            // A resource of which nothing was taken is left out of the reply, though the chest is
            // used up all the same.
            if (received <= 0) {
                continue;
            }
        } else if (line.droptype() == cm::OT_ITEM) {
            gainItem(realm, line.dropspec(), line.maxdropvalue(), update);
        }
        cm::RobData& found = *reply.add_robdata();
        found.set_type(line.droptype());
        found.set_spec(line.dropspec());
        found.set_stealvalue(received);
        found.set_unique(line.unique());
    }
    // The points drop to zero, not by ten, so a surplus over the mark goes with the chest.
    data.set_points(0);
    data.set_randomdropid(0);
    reportPoints(realm, update);
}

void forget(Realm& realm, const proto::TaskRandomForget_in& request, proto::TaskRandomForget_out& reply) {
    go::TaskDataItem& item = heldTask(realm, request.taskid());
    if (item.cooldowntill() > 0 || taskData(realm).cooldownrefreshrandomtillms() >= realm.nowMs()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    item.set_current(0);
    item.set_complete(false);
    // The static data counts seconds and the clock milliseconds: a cool-down of 60 ends 60000
    // after now. The entry stays in the list until endCooldowns swaps it.
    item.set_cooldowntill(realm.nowMs() + staticTask(realm, item.id()).cooldowntimesec() * kSecondMs);
    reportTask(*reply.mutable_update(), cm::CHANGE, item);
}

/// A new player gets the sample's tasks, their cool-downs counted from now.
void seedTasks(Realm& realm) {
    // This must be asked before taskData is called, since that call would itself make the field
    // present.
    if (realm.user().has_taskdata()) {
        return;
    }
    go::TaskData& data = taskData(realm);
    data = realm.world().sample<go::TaskData>("tasks");
    for (go::TaskDataItem& item : *data.mutable_random()) {
        // The sample holds a length, not a moment: 5000 becomes five seconds from now, while 0
        // stays as the mark of no cool-down.
        if (item.cooldowntill() > 0) {
            item.set_cooldowntill(realm.nowMs() + item.cooldowntill());
        }
    }
}

/// A task whose cool-down is over gives way to a new one.
void endCooldowns(Realm& realm) {
    seedTasks(realm);
    // The ids are gathered first because replaceTask erases from and adds to the very list walked
    // here.
    std::vector<std::int64_t> due;
    for (const go::TaskDataItem& item : taskData(realm).random()) {
        if (item.cooldowntill() > 0 && item.cooldowntill() <= realm.nowMs()) {
            due.push_back(item.id());
        }
    }
    if (due.empty()) {
        return;
    }
    proto::Update update;
    for (const std::int64_t id : due) {
        replaceTask(realm, id, update);
    }
    realm.pushUpdate(update);
}

}  // namespace

void advanceTasks(Realm& realm, go::TASKTYPE type, std::int64_t amount, proto::Update& update, std::int64_t spec) {
    if (amount <= 0) {
        return;
    }
    // An action may be counted before the first tick has run, so the tasks are seeded here too.
    seedTasks(realm);
    for (go::TaskDataItem& item : *taskData(realm).mutable_random()) {
        const auto& tasks = realm.world().data.tasks();
        const auto task =
            std::find_if(tasks.begin(), tasks.end(), [&](const go::Task& each) { return each.id() == item.id(); });
        if (task == tasks.end() || task->type() != type || item.complete() || item.cooldowntill() > 0) {
            continue;
        }
        const auto& commands = task->cmdtypeids();
        // For a task that counts commands, an empty command list matches nothing; for the other
        // types, a spec of 0 matches whatever was done.
        const bool counts = type == go::TASK_DO_CMD
                                ? std::find(commands.begin(), commands.end(), spec) != commands.end()
                                : task->spec() == 0 || task->spec() == spec;
        if (!counts) {
            continue;
        }
        // The sum is capped at the goal before it is narrowed to int: 8 done, 5 more and a goal of
        // 10 give 10, and the task is complete.
        const std::int64_t reached = std::min<std::int64_t>(item.current() + amount, task->edge());
        item.set_current(static_cast<int>(reached));
        item.set_complete(reached >= task->edge());
        reportTask(update, cm::CHANGE, item);
    }
}

void addTasks(Handlers& handlers) {
    handlers.on(getPoints);
    handlers.on(getChest);
    handlers.on(forget);
    handlers.onTick(endCooldowns);
}

}  // namespace sandbox
