#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"

namespace engine {

/// Calls counted objects every frame or at intervals, on the main thread.
///
/// It holds its targets, and lets go at the end of the frame in which their last callback went. Whatever is scheduled
/// during an update first runs in the next one. Callbacks get the seconds since their last call, or take no argument.
class Scheduler {
public:
    using Callback = Delegate<float>;

    static constexpr unsigned kForever = std::numeric_limits<unsigned>::max();

    static Scheduler& instance();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /// Calls `target->update(float)` every frame, before the timers: smaller priorities first, then by arrival.
    /// A target has one per-frame callback; a second is ignored.
    template <class T>
    void scheduleUpdate(T* target, int priority = 0, bool paused = false) {
        const Update update = [](void* receiver, float seconds) { static_cast<T*>(receiver)->update(seconds); };
        scheduleUpdate(target, target, update, priority, paused, false);
    }
    /// The same for a target that lives by its references alone, never by value, such as a node's actions: the
    /// scheduler's own reference keeps it, so a frame need not ask whether it still lives.
    template <class T>
    void scheduleHeldUpdate(T* target, int priority = 0) {
        const Update update = [](void* receiver, float seconds) { static_cast<T*>(receiver)->update(seconds); };
        scheduleUpdate(target, target, update, priority, false, true);
    }
    void unscheduleUpdate(const Object* target);
    bool isUpdateScheduled(const Object* target) const;

    /// Calls `method` `repeat` + 1 times: first after `delay` if that is positive, else after `interval`.
    /// Scheduling a running timer again only changes its interval. `paused` counts for a target that is new here.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method>
    void schedule(T* target, Method method, float interval = 0, unsigned repeat = kForever, float delay = 0,
                  bool paused = false) {
        schedule(target, Callback(target, method), interval, repeat, delay, paused);
    }
    void schedule(Object* target, Callback callback, float interval = 0, unsigned repeat = kForever, float delay = 0,
                  bool paused = false);

    template <class T, class Function>
    void scheduleOnce(T* target, Function function, float delay = 0, bool paused = false) {
        schedule(target, Callback(target, std::move(function)), 0, 0, delay, paused);
    }

    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method>
    void unschedule(T* target, Method method) { unschedule(target, Callback(target, method)); }
    void unschedule(const Object* target, const Callback& callback);

    /// Ends the target's timers and its per-frame callback.
    void unscheduleAll(const Object* target);

    /// Whether that timer exists. Per-frame callbacks do not count.
    template <class Method, class T>
    requires std::is_member_function_pointer_v<Method>
    bool isScheduledForTarget(Method method, T* target) const {
        return isScheduledForTarget(Callback(target, method), target);
    }
    bool isScheduledForTarget(const Callback& callback, const Object* target) const;

    void pause(const Object* target);
    void resume(const Object* target);
    bool isPaused(const Object* target) const;

    /// Runs one frame that is `seconds` long.
    void update(float seconds);

private:
    struct Task;
    struct Target;
    using Tasks = std::vector<std::shared_ptr<Task>>;
    using Update = void (*)(void* receiver, float seconds);

    /// A per-frame callback as the frame reads it, with what it needs side by side, so that a frame's updates read
    /// one list instead of a task, its target and its callback apiece.
    struct PerFrame {
        std::shared_ptr<Task> task;
        std::weak_ptr<const void> lifetime;
        void* receiver = nullptr;
        Update update = nullptr;
        int priority = 0;
        /// Neither cancelled nor paused.
        bool runnable = true;
        /// Kept alive by the scheduler's reference, without a lifetime to read.
        bool held = false;

        bool alive() const { return held || !lifetime.expired(); }
    };
    using PerFrames = std::vector<PerFrame>;

    void scheduleUpdate(Object* target, void* receiver, Update update, int priority, bool paused, bool held);
    PerFrame* findPerFrame(const Task* task);
    void setRunnable(const Target& target);

    Target* find(const Object* target) const;
    std::shared_ptr<Task> findTimer(const Object* target, const Callback& callback) const;
    std::shared_ptr<Task> add(Object* target, Callback callback, bool paused);
    void cancel(std::shared_ptr<Task> task);
    void runTimer(const std::shared_ptr<Task>& timer, float seconds);

    void insertUpdate(PerFrame update);

    std::unordered_map<uint32_t, std::shared_ptr<Target>> targets_;
    PerFrames updates_;
    Tasks timers_;
    /// Scheduled during an update, to join the lists at its end.
    PerFrames addedUpdates_;
    Tasks addedTimers_;
    bool updating_ = false;
};

}  // namespace engine
