#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

constexpr double kFrameSeconds = 1.0 / 30;
// Frame times are single precision, so three frames add up to a hair less than 0.1 s.
constexpr double kRounding = 1e-4;
// How many updates ahead a frame asks for a target's memory.
constexpr size_t kLookAhead = 4;

}  // namespace

struct Scheduler::Target {
    uint32_t id = 0;
    // Retained by hand, because a target used by value can be destroyed while it is scheduled.
    Weak<Object> object;
    bool paused = false;
    Tasks tasks;
};

struct Scheduler::Task {
    bool runnable() const { return target && !paused; }

    Target* target = nullptr;  // null once cancelled
    // The target's, kept here so that a frame's timers need not read their targets.
    bool paused = false;
    std::weak_ptr<const void> lifetime;
    Callback callback;
    bool perFrame = false;
    int priority = 0;
    unsigned repeatsLeft = 0;
    double interval = 0;
    double wait = 0;
    double elapsed = 0;
};

Scheduler& Scheduler::instance() {
    static auto* scheduler = new Scheduler;
    return *scheduler;
}

Scheduler::~Scheduler() {
    while (!targets_.empty()) {
        cancel(targets_.begin()->second->tasks.back());
    }
}

void Scheduler::scheduleUpdate(Object* target, void* receiver, Update update, int priority, bool paused, bool held) {
    if (isUpdateScheduled(target)) {
        return;
    }
    auto task = add(target, nullptr, paused);
    task->perFrame = true;
    task->priority = priority;
    PerFrame entry{.task = task,
                   .lifetime = held ? std::weak_ptr<const void>() : task->lifetime,
                   .receiver = receiver,
                   .update = update,
                   .priority = priority,
                   .runnable = task->runnable(),
                   .held = held};
    if (updating_) {
        addedUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::insertUpdate(PerFrame update) {
    const auto place = std::upper_bound(updates_.begin(), updates_.end(), update.priority,
                                        [](int value, const PerFrame& other) { return value < other.priority; });
    updates_.insert(place, std::move(update));
}

Scheduler::PerFrame* Scheduler::findPerFrame(const Task* task) {
    for (PerFrames* list : {&updates_, &addedUpdates_}) {
        const auto found =
            std::find_if(list->begin(), list->end(), [&](const PerFrame& entry) { return entry.task.get() == task; });
        if (found != list->end()) {
            return &*found;
        }
    }
    return nullptr;
}

void Scheduler::setRunnable(const Target& target) {
    for (const auto& task : target.tasks) {
        task->paused = target.paused;
        if (PerFrame* entry = task->perFrame ? findPerFrame(task.get()) : nullptr) {
            entry->runnable = task->runnable();
        }
    }
}

void Scheduler::unscheduleUpdate(const Object* target) {
    if (const Target* entry = find(target)) {
        for (const auto& task : Tasks(entry->tasks)) {
            if (task->perFrame) {
                cancel(task);
            }
        }
    }
}

bool Scheduler::isUpdateScheduled(const Object* target) const {
    const Target* entry = find(target);
    return entry &&
           std::any_of(entry->tasks.begin(), entry->tasks.end(), [](const auto& task) { return task->perFrame; });
}

void Scheduler::schedule(Object* target, Callback callback, float interval, unsigned repeat, float delay, bool paused) {
    if (!callback) {
        return;
    }
    if (const auto timer = findTimer(target, callback)) {
        timer->wait += interval - timer->interval;
        timer->interval = interval;
        return;
    }
    auto timer = add(target, std::move(callback), paused);
    timer->repeatsLeft = repeat;
    timer->interval = interval;
    timer->wait = delay > 0 ? delay : interval;
    (updating_ ? addedTimers_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(const Object* target, const Callback& callback) {
    if (const auto timer = findTimer(target, callback)) {
        cancel(timer);
    }
}

void Scheduler::unscheduleAll(const Object* target) {
    if (const Target* entry = find(target)) {
        for (const auto& task : Tasks(entry->tasks)) {
            cancel(task);
        }
    }
}

bool Scheduler::isScheduledForTarget(const Callback& callback, const Object* target) const {
    return findTimer(target, callback) != nullptr;
}

void Scheduler::pause(const Object* target) {
    if (Target* entry = find(target); entry && !std::exchange(entry->paused, true)) {
        setRunnable(*entry);
    }
}

void Scheduler::resume(const Object* target) {
    if (Target* entry = find(target); entry && std::exchange(entry->paused, false)) {
        setRunnable(*entry);
    }
}

bool Scheduler::isPaused(const Object* target) const {
    const Target* entry = find(target);
    return entry && entry->paused;
}

void Scheduler::update(float seconds) {
    // What is scheduled meanwhile waits in lists of its own, so that the tasks of the frame stay where they are and
    // need no copy; what is cancelled meanwhile stays in place, without a target, until the end.
    const bool outermost = !std::exchange(updating_, true);
    for (size_t i = 0, count = updates_.size(); i < count; ++i) {
        // What the frame drew since pushed the targets out of the caches: ask for them some turns ahead.
        if (i + kLookAhead < count) {
            __builtin_prefetch(updates_[i + kLookAhead].receiver);
        }
        if (const PerFrame& entry = updates_[i]; entry.runnable && entry.alive()) {
            entry.update(entry.receiver, seconds);
        }
    }
    for (size_t i = 0, count = timers_.size(); i < count; ++i) {
        if (i + kLookAhead < count) {
            __builtin_prefetch(timers_[i + kLookAhead].get());
        }
        if (timers_[i]->runnable()) {
            runTimer(timers_[i], seconds);
        }
    }
    if (!outermost) {
        return;
    }
    updating_ = false;
    std::erase_if(updates_, [this](PerFrame& entry) {
        if (entry.runnable && entry.alive()) {
            return false;  // without reading the task
        }
        if (entry.task->target && !entry.alive()) {
            cancel(entry.task);
        }
        return !entry.task->target;
    });
    std::erase_if(timers_, [this](const std::shared_ptr<Task>& task) {
        if (task->target && task->lifetime.expired()) {
            cancel(task);
        }
        return !task->target;
    });
    for (auto& entry : std::exchange(addedUpdates_, {})) {
        if (entry.task->target) {
            insertUpdate(std::move(entry));
        }
    }
    for (auto& timer : std::exchange(addedTimers_, {})) {
        if (timer->target) {
            timers_.push_back(std::move(timer));
        }
    }
}

void Scheduler::runTimer(const std::shared_ptr<Task>& timer, float seconds) {
    timer->elapsed += seconds;
    timer->wait -= seconds;
    // A timer at the frame rate must not skip a frame that came a little early.
    const bool atFrameRate = timer->interval <= kFrameSeconds + kRounding;
    if (timer->wait > kRounding + (atFrameRate ? timer->interval / 2 : 0)) {
        return;
    }
    // Slower timers make up for up to a frame of lateness, so that they neither drift nor fire in bursts.
    const double late = atFrameRate ? 0 : std::clamp(-timer->wait, 0.0, kFrameSeconds);
    timer->wait = timer->interval - late;
    if (timer->repeatsLeft == 0) {
        cancel(timer);  // before the call, which may schedule it anew
    } else if (timer->repeatsLeft != kForever) {
        --timer->repeatsLeft;
    }
    timer->callback(static_cast<float>(std::exchange(timer->elapsed, 0)));
}

Scheduler::Target* Scheduler::find(const Object* target) const {
    const auto found = target ? targets_.find(target->id()) : targets_.end();
    return found == targets_.end() ? nullptr : found->second.get();
}

std::shared_ptr<Scheduler::Task> Scheduler::findTimer(const Object* target, const Callback& callback) const {
    if (const Target* entry = find(target)) {
        for (const auto& task : entry->tasks) {
            if (!task->perFrame && task->callback == callback) {
                return task;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<Scheduler::Task> Scheduler::add(Object* target, Callback callback, bool paused) {
    auto& entry = targets_[target->id()];
    if (!entry) {
        entry = std::make_shared<Target>(Target{.id = target->id(), .object = target, .paused = paused, .tasks = {}});
        target->retain();
    }
    auto task = std::make_shared<Task>();
    task->target = entry.get();
    task->paused = entry->paused;
    task->lifetime = target->lifetime();
    task->callback = std::move(callback);
    entry->tasks.push_back(task);
    return task;
}

void Scheduler::cancel(std::shared_ptr<Task> task) {
    Target* entry = std::exchange(task->target, nullptr);
    if (PerFrame* update = task->perFrame ? findPerFrame(task.get()) : nullptr) {
        update->runnable = false;
    }
    std::erase(entry->tasks, task);
    if (entry->tasks.empty()) {
        if (entry->object) {
            entry->object->autorelease();
        }
        targets_.erase(uint32_t{entry->id});
    }
}

}  // namespace engine
