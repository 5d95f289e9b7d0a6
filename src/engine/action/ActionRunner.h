#pragma once

#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Ref.h"

namespace engine {

/// The running actions of one node, which owns it. They advance before all other scheduled work of a frame.
class ActionRunner : public Object {
public:
    explicit ActionRunner(Node& node) : node_(node) {}

    /// An action that is already running starts over.
    void run(Action* action);
    void stop(Action* action);
    void stopAll();
    Action* find(int tag) const;
    size_t count() const { return actions_.size(); }

    void update(float seconds);

private:
    bool isRunning(const Action* action) const;

    Node& node_;
    std::vector<Ref<Action>> actions_;
    std::vector<Ref<Action>> stepping_;
};

}  // namespace engine
