#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "static.pb.h"

#include "engine/base/Ref.h"
#include "logic/core/ListenerSet.h"
#include "logic/model/InterfaceAction.h"

/// A task's progress, joined with its static description. Hold a `Ref`: a login replaces all tasks.
class TaskModel : public engine::Object {
public:
    /// Null for a task that static data lacks.
    static TaskModel* create(const go::TaskDataItem& item);
    bool init(const go::TaskDataItem& item);

    const go::TaskDataItem& getRawTaskDataItem() const { return item_; }
    const go::Task& getRawTask() const { return task_; }
    int64_t getID() const { return task_.id(); }
    go::TASKTYPE getTaskType() const { return task_.type(); }
    int64_t getSpec() const { return task_.spec(); }
    cm::ObjectType getSpecType() const { return task_.spectype(); }
    /// The goal that `getCurrent` must reach.
    int getEdge() const { return task_.edge(); }
    int getLevel() const { return task_.level(); }
    std::string getTitle() const;
    std::string getDescription() const;
    const std::string& getBaseResourceName() const { return task_.baseresourcename(); }
    const std::string& getAltBaseResourceName() const { return task_.altbaseresourcename(); }
    double getSorter() const { return task_.sorter(); }
    int getPoints() const { return task_.points(); }
    int64_t getDropId() const { return task_.dropid(); }
    int getCooldownTimeSec() const { return task_.cooldowntimesec(); }
    bool getSpecial() const { return task_.special(); }
    int getCurrent() const { return item_.current(); }
    int64_t getCooldownTill() const { return item_.cooldowntill(); }
    /// Where the task can be done, or null.
    InterfaceAction* getAction() const { return action_.get(); }

    /// 1 for a task that earns points, else 0.
    int getTaskSection() const { return getPoints() != 0 ? 1 : 0; }
    bool getComplete() const { return getCooldownTill() == 0 && item_.complete(); }
    bool isCanForget() const;

private:
    go::TaskDataItem item_;
    go::Task task_;
    engine::Ref<InterfaceAction> action_;
};

class TaskListener {
public:
    virtual void onAddTask(TaskModel*) {}
    virtual void onChangeTask(TaskModel*) {}
    virtual void onRemoveTask(TaskModel*) {}
    virtual void onUpdateTasks() {}

protected:
    ~TaskListener() = default;
};

/// The player's random tasks, and the points that they have earned.
class TaskCenter {
public:
    /// Replaces the state without telling the listeners.
    void init(const go::TaskData& data);
    void update(const google::protobuf::RepeatedPtrField<go::UpdateTaskData>& updates);

    /// Only such items are added, changed or removed.
    static bool isMapForTask(const go::TaskDataItem& item) { return item.points() != 0; }
    void addTask(const go::TaskDataItem& item);
    void changeTask(const go::TaskDataItem& item);
    void removeTask(const go::TaskDataItem& item);

    const std::map<int64_t, engine::Ref<TaskModel>>& getRandomTasks() const { return tasks_; }
    int64_t getRefreshRandomCooldownTillMs() const { return refreshRandomCooldownTillMs_; }
    int getPoints() const { return points_; }
    int64_t getRandomDropId() const { return randomDropId_; }
    const std::vector<go::TaskCooldown>& getRandomDelays() const { return randomDelays_; }
    bool getInited() const { return inited_; }
    /// Until then no task may be forgotten.
    int64_t getCooldownRefreshRandomTillMs() const { return cooldownRefreshRandomTillMs_; }

    void addListener(TaskListener* listener) { listeners_.add(listener); }
    void removeListener(TaskListener* listener) { listeners_.remove(listener); }

private:
    std::map<int64_t, engine::Ref<TaskModel>> tasks_;
    int64_t refreshRandomCooldownTillMs_ = 0;
    int points_ = 0;
    int64_t randomDropId_ = 0;
    std::vector<go::TaskCooldown> randomDelays_;
    bool inited_ = false;
    int64_t cooldownRefreshRandomTillMs_ = 0;
    ListenerSet<TaskListener> listeners_;
};
