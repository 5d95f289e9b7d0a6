#include "engine/action/ActionRunner.h"

#include <algorithm>
#include <limits>

#include "engine/base/Scheduler.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionRunner::run(Action* action) {
    if (Node* previous = action->target()) {
        previous->stopAction(action);
    }
    actions_.emplace_back(action);
    action->start(&node_);
    Scheduler::instance().scheduleUpdate(this, std::numeric_limits<int>::min());
}

void ActionRunner::stop(Action* action) {
    if (!isRunning(action)) {
        return;
    }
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

Action* ActionRunner::find(int tag) const {
    const auto found =
        std::find_if(actions_.begin(), actions_.end(), [&](const Action* action) { return action->tag() == tag; });
    return found == actions_.end() ? nullptr : found->get();
}

void ActionRunner::update(float seconds) {
    const Ref<Node> node(&node_);
    // The actions that run when the frame begins, in a list that the runner keeps so as to allocate it only once.
    std::vector<Ref<Action>> stepping = std::move(stepping_);
    stepping.assign(actions_.begin(), actions_.end());
    for (Action* action : stepping) {
        if (!node->isPaused() && isRunning(action)) {
            action->step(seconds);
            if (action->isDone()) {
                stop(action);
            }
        }
    }
    stepping.clear();
    stepping_ = std::move(stepping);
}

bool ActionRunner::isRunning(const Action* action) const {
    return std::find(actions_.begin(), actions_.end(), action) != actions_.end();
}

}  // namespace engine
