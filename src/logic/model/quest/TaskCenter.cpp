/*
 * Holds the player's point-earning tasks and tells listeners how they change. A login goes through
 * `init`, which rebuilds everything; later messages go through `update`, which sets the shared
 * values and hands each item to the add, change or remove step. A `TaskModel` joins the server's
 * item with its static task and is found by the same id in both. Completed tasks also raise a
 * notice, which goes away with the task.
 */
#include "logic/model/quest/TaskCenter.h"

#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

// A task that is still cooling down is not complete by `getComplete`, so it raises no notice.
void noticeIfComplete(const TaskModel& task) {
    if (task.getComplete()) {
        Client::sharedInstance()->getGameNotificationCenter()->addTaskComplete(task.getID());
    }
}

}  // namespace

TaskModel* TaskModel::create(const go::TaskDataItem& item) {
    TaskModel* model = engine::create<TaskModel>();
    return model->init(item) ? model : nullptr;
}

// Both checks come before the first assignment, so a failed call leaves the model as it was. That
// matters because `changeTask` calls this again on a model that is in use.
bool TaskModel::init(const go::TaskDataItem& item) {
    if (item.id() == 0) {
        return false;
    }
    const go::Task* task = StaticData::find(StaticData::current().getTaskMap(), item.id());
    if (!task) {
        LOG_FATAL("[TaskModel] init error, no taskdata for id:%lli", static_cast<long long>(item.id()));
        return false;
    }
    item_ = item;
    task_ = *task;
    if (task_.has_anchor()) {
        action_ = InterfaceAction::create(task_.anchor());
    }
    return true;
}

std::string TaskModel::getTitle() const {
    return locString(task_.titleid());
}

std::string TaskModel::getDescription() const {
    return locString(task_.descriptionid());
}

bool TaskModel::isCanForget() const {
    const TaskCenter& center = *Client::sharedInstance()->getTaskCenter();
    // Only tasks that earn points wait for the cooldown; the rest compare 0 with the clock. With a
    // cooldown until 5000, a task can't be forgotten at 5000 but can at 5001.
    return (getTaskSection() == 1 ? center.getCooldownRefreshRandomTillMs() : 0) < ProcessCenter::now();
}

void TaskCenter::init(const go::TaskData& data) {
    tasks_.clear();
    for (const go::TaskDataItem& item : data.random()) {
        // Items unknown to static data, and those that earn no points, are left out without
        // stopping the rest.
        if (TaskModel* task = TaskModel::create(item); task && task->getTaskSection() == 1) {
            tasks_[task->getID()] = task;
            noticeIfComplete(*task);
        }
    }
    randomDelays_.assign(data.randomdelays().begin(), data.randomdelays().end());
    points_ = data.points();
    refreshRandomCooldownTillMs_ = data.refreshrandomcooldowntillms();
    inited_ = data.inited();
    randomDropId_ = data.randomdropid();
    // Unlike the fields above, this one keeps its old value when the message lacks it.
    if (data.has_cooldownrefreshrandomtillms()) {
        cooldownRefreshRandomTillMs_ = data.cooldownrefreshrandomtillms();
    }
}

void TaskCenter::update(const google::protobuf::RepeatedPtrField<go::UpdateTaskData>& updates) {
    for (const go::UpdateTaskData& update : updates) {
        // The shared values are set before the item is handled, so a listener told of a task
        // already sees the new points. `onUpdateTasks` is sent only for an update that carries no
        // item.
        if (update.has_points()) {
            points_ = update.points();
        }
        if (update.has_cooldownrefreshrandomtillms()) {
            cooldownRefreshRandomTillMs_ = update.cooldownrefreshrandomtillms();
        }
        if (update.has_randomdropid()) {
            randomDropId_ = update.randomdropid();
        }

        if (!update.has_item()) {
            listeners_.notify(&TaskListener::onUpdateTasks);
        } else if (update.type() == cm::ADD) {
            addTask(update.item());
        } else if (update.type() == cm::REMOVE) {
            removeTask(update.item());
        } else if (update.type() == cm::CHANGE) {
            changeTask(update.item());
        }
    }
}

void TaskCenter::addTask(const go::TaskDataItem& item) {
    if (!isMapForTask(item)) {
        return;
    }
    // A task already held is kept as it is, and listeners hear nothing.
    if (tasks_.contains(item.id())) {
        LOG_FATAL("[TaskCenter] addTask error: item exist:%lli", static_cast<long long>(item.id()));
    } else if (TaskModel* task = TaskModel::create(item)) {
        tasks_[task->getID()] = task;
        listeners_.notify(&TaskListener::onAddTask, task);
    }
}

void TaskCenter::changeTask(const go::TaskDataItem& item) {
    if (!isMapForTask(item)) {
        return;
    }
    if (!tasks_.contains(item.id())) {
        LOG_FATAL("[TaskCenter] changeTask error: item not exist:%lli", static_cast<long long>(item.id()));
        return;
    }
    // The reference keeps the task alive should a listener remove it during the call. The model is
    // changed in place, so those who hold it see the new progress.
    const engine::Ref<TaskModel> task = tasks_.at(item.id());
    task->init(item);
    noticeIfComplete(*task);
    listeners_.notify(&TaskListener::onChangeTask, task.get());
}

void TaskCenter::removeTask(const go::TaskDataItem& item) {
    if (!isMapForTask(item)) {
        return;
    }
    // Extracting takes the task out of the map but keeps it alive until this method ends.
    // Listeners thus get a valid pointer to a task that `getRandomTasks` no longer lists; to keep
    // it longer they need a `Ref` of their own.
    const auto removed = tasks_.extract(item.id());
    if (!removed) {
        LOG_FATAL("[TaskCenter] removeTask error: item not exist:%lli", static_cast<long long>(item.id()));
        return;
    }
    Client::sharedInstance()->getGameNotificationCenter()->delNotice(item.id());
    listeners_.notify(&TaskListener::onRemoveTask, removed.mapped().get());
}
