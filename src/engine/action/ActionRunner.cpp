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

/// The runners whose actions owe frames.
std::vector<ActionRunner*>& owing() {
    static auto* runners = new std::vector<ActionRunner*>;
    return *runners;
}

}  // namespace

ActionRunner::~ActionRunner() {
    if (!owed_.empty()) {
        std::erase(owing(), this);
    }
}

void ActionRunner::run(Action* action) {
    if (Node* previous = action->target()) {
        previous->stopAction(action);
    }
    actions_.emplace_back(action);
    action->start(&node_);
    Scheduler::instance().scheduleHeldUpdate(this, std::numeric_limits<int>::min());
}

void ActionRunner::stop(Action* action) {
    if (!isRunning(action)) {
        return;
    }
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
    stopAll();
}

Action* ActionRunner::find(int tag) const {
    const auto found =
        std::find_if(actions_.begin(), actions_.end(), [&](const Action* action) { return action->tag() == tag; });
    return found == actions_.end() ? nullptr : found->get();
}

void ActionRunner::update(float seconds) {
    const Ref<Node> node(&node_);
    if (actions_.size() == 1) {
        // Most nodes run one action, which needs no list of its own to outlive what its step does.
        const Ref<Action> action = actions_.front();
        advance(*action, seconds);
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
