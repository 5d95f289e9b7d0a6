#include "engine/action/ActionRunner.h"

#include <algorithm>
#include <limits>

#include "engine/base/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/ShownRevision.h"

namespace engine {
namespace {

// Some 30 frames, a second at the usual rate; the runners' own ids spread them over the next 16.
constexpr size_t kOwedFrames = 24;
constexpr size_t kOwedSpread = 16;
// Some two minutes at the usual rate: the runners asleep wake then, catch up and fall asleep again.
constexpr size_t kJournalFrames = 4096;
// The journal takes a frame's length before any runner's update, so that one falling asleep owes its frame itself.
constexpr int kJournalPriority = std::numeric_limits<int>::min();
constexpr int kRunnerPriority = kJournalPriority + 1;

/// The runners whose actions owe frames.
std::vector<ActionRunner*>& owing() {
    static auto* runners = new std::vector<ActionRunner*>;
    return *runners;
}

}  // namespace

/// The lengths of the frames since the earliest of the sleeping runners fell asleep, kept once for all of them. It
/// lives while any runner sleeps, and wakes those whose nodes show.
class ActionRunner::Journal : public Object {
public:
    static Journal* current() { return held().get(); }

    static Journal& start() {
        if (!held()) {
            held() = makeRef<Journal>();
            Scheduler::instance().scheduleHeldUpdate(held().get(), kJournalPriority);
        }
        return *held();
    }

    static void stop() {
        if (const Ref<Journal> journal = std::exchange(held(), nullptr)) {
            Scheduler::instance().unscheduleUpdate(journal.get());
        }
    }

    /// The serial of the next frame's length.
    uint64_t next() const { return first_ + lengths_.size(); }

    void update(float seconds) {
        lengths_.push_back(seconds);
        const bool full = lengths_.size() >= kJournalFrames;
        // The runners' own answers stand while the count does.
        if (checkedAt_ == ShownRevision::current() && !full) {
            return;
        }
        checkedAt_ = ShownRevision::current();
        const Ref<Journal> self(this);
        for (ActionRunner* runner : std::vector(owing())) {
            if (!runner->asleep_ || std::find(owing().begin(), owing().end(), runner) == owing().end()) {
                continue;
            }
            // A runner whose node shows catches up with this frame too, as its own update would have.
            const Ref<ActionRunner> held(runner);
            if (runner->shows()) {
                runner->catchUpAll();
            } else if (full) {
                runner->wake();
            }
        }
    }

    void copySince(uint64_t serial, std::vector<float>& frames) const {
        frames.insert(frames.end(), lengths_.begin() + static_cast<ptrdiff_t>(serial - first_), lengths_.end());
    }

    void forgetBefore(uint64_t serial) {
        lengths_.erase(lengths_.begin(), lengths_.begin() + static_cast<ptrdiff_t>(serial - first_));
        first_ = serial;
    }

private:
    static Ref<Journal>& held() {
        static auto* journal = new Ref<Journal>;
        return *journal;
    }

    uint64_t first_ = 0;
    std::vector<float> lengths_;
    uint64_t checkedAt_ = ShownRevision::current();
};

ActionRunner::~ActionRunner() {
    if (!owed_.empty()) {
        std::erase(owing(), this);
    }
    leaveJournal();
}

void ActionRunner::run(Action* action) {
    wake();
    if (Node* previous = action->target()) {
        previous->stopAction(action);
    }
    actions_.emplace_back(action);
    action->start(&node_);
    Scheduler::instance().scheduleHeldUpdate(this, kRunnerPriority);
}

void ActionRunner::stop(Action* action) {
    if (!isRunning(action)) {
        return;
    }
    wake();
    // It stops where it would have stood.
    catchUp(*action);
    action->keepUntilFrameEnd();
    std::erase(actions_, action);
    action->stop();
    if (actions_.empty()) {
        Scheduler::instance().unscheduleUpdate(this);
    }
}

void ActionRunner::stopAll() {
    while (!actions_.empty()) {
        stop(actions_.back());
    }
}

void ActionRunner::drop() {
    if (!owed_.empty()) {
        owed_.clear();
        std::erase(owing(), this);
    }
    leaveJournal();
    stopAll();
}

Action* ActionRunner::find(int tag) const {
    const auto found =
        std::find_if(actions_.begin(), actions_.end(), [&](const Action* action) { return action->tag() == tag; });
    return found == actions_.end() ? nullptr : found->get();
}

void ActionRunner::update(float seconds) {
    const Ref<Node> node(&node_);
    wake();
    if (actions_.size() == 1) {
        // Most nodes run one action, which needs no list of its own to outlive what its step does.
        const Ref<Action> action = actions_.front();
        advance(*action, seconds);
        if (maySleep()) {
            sleep();
        }
        return;
    }
    // The actions that run when the frame begins, in a list that the runner keeps so as to allocate it only once.
    std::vector<Ref<Action>> stepping = std::move(stepping_);
    stepping.assign(actions_.begin(), actions_.end());
    for (Action* action : stepping) {
        if (isRunning(action)) {
            advance(*action, seconds);
        }
    }
    stepping.clear();
    stepping_ = std::move(stepping);
    if (maySleep()) {
        sleep();
    }
}

bool ActionRunner::maySleep() {
    // Most runners owe nothing, and this is all that they read.
    if (owed_.empty() || owed_.size() != actions_.size() || asleep_) {
        return false;
    }
    return !node_.isPaused() && !shows();
}

void ActionRunner::sleep() {
    asleep_ = true;
    sleptSince_ = Journal::start().next();
    Scheduler::instance().unscheduleUpdate(this);
}

void ActionRunner::wake() {
    if (!asleep_) {
        return;
    }
    const Journal* journal = Journal::current();
    for (Owed& owed : owed_) {
        journal->copySince(sleptSince_, owed.frames);
    }
    leaveJournal();
    Scheduler::instance().scheduleHeldUpdate(this, kRunnerPriority);
}

void ActionRunner::leaveJournal() {
    if (!std::exchange(asleep_, false)) {
        return;
    }
    uint64_t earliest = std::numeric_limits<uint64_t>::max();
    for (const ActionRunner* runner : owing()) {
        if (runner->asleep_) {
            earliest = std::min(earliest, runner->sleptSince_);
        }
    }
    if (earliest == std::numeric_limits<uint64_t>::max()) {
        Journal::stop();
    } else {
        Journal::current()->forgetBefore(earliest);
    }
}

void ActionRunner::advance(Action& action, float seconds) {
    if (node_.isPaused()) {
        return;
    }
    if (action.waitsWhileHidden() && !shows()) {
        owe(action, seconds);
        return;
    }
    if (!owed_.empty()) {
        catchUp(action);
    }
    action.step(seconds);
    if (action.isDone()) {
        stop(&action);
    }
}

bool ActionRunner::shows() {
    if (shownAt_ != ShownRevision::current()) {
        shownAt_ = ShownRevision::current();
        shown_ = node_.isShown();
    }
    return shown_;
}

void ActionRunner::owe(Action& action, float seconds) {
    auto owed = owedOf(action);
    if (owed == owed_.end()) {
        if (owed_.empty()) {
            owing().push_back(this);
        }
        owed = owed_.insert(
            owed_.end(),
            {.action = &action, .frames = std::move(spareFrames_), .limit = kOwedFrames + id() % kOwedSpread});
    }
    owed->frames.push_back(seconds);
    if (owed->frames.size() >= owed->limit) {
        catchUp(action);
    }
}

std::vector<ActionRunner::Owed>::iterator ActionRunner::owedOf(const Action& action) {
    return std::find_if(owed_.begin(), owed_.end(), [&](const Owed& entry) { return entry.action == &action; });
}

void ActionRunner::catchUp(const Action& action) {
    const auto owed = owedOf(action);
    if (owed == owed_.end()) {
        return;
    }
    const Ref<Action> held(owed->action);
    std::vector<float> frames = std::move(owed->frames);
    owed_.erase(owed);
    if (owed_.empty()) {
        std::erase(owing(), this);
    }
    // Such an action never ends, nor calls anything, so its steps can come late.
    for (const float seconds : frames) {
        held->step(seconds);
    }
    frames.clear();
    spareFrames_ = std::move(frames);
}

void ActionRunner::catchUpAll() {
    wake();
    while (!owed_.empty()) {
        catchUp(*owed_.front().action);
    }
}

void ActionRunner::catchUpShown() {
    // Most frames none shows: the runners' answers stand since their own updates, and the list is not copied.
    static auto* shown = new std::vector<ActionRunner*>;
    for (ActionRunner* runner : owing()) {
        if (!runner->node_.isPaused() && runner->shows()) {
            shown->push_back(runner);
        }
    }
    for (ActionRunner* runner : *shown) {
        if (std::find(owing().begin(), owing().end(), runner) != owing().end()) {
            const Ref<ActionRunner> held(runner);
            runner->catchUpAll();
        }
    }
    shown->clear();
}

bool ActionRunner::isRunning(const Action* action) const {
    return std::find(actions_.begin(), actions_.end(), action) != actions_.end();
}

}  // namespace engine
