#pragma once

#include <cstdint>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Ref.h"

namespace engine {

/// The running actions of one node, which owns it. They advance before all other scheduled work of a frame.
class ActionRunner : public Object {
public:
    explicit ActionRunner(Node& node) : node_(node) {}
    ~ActionRunner() override;

    /// An action that is already running starts over.
    void run(Action* action);
    void stop(Action* action);
    void stopAll();
    /// Stops them all without catching up, for a node that is being destroyed.
    void drop();
    Action* find(int tag) const;
    size_t count() const { return actions_.size(); }

    void update(float seconds);

    /// Brings a runner that left the frames while its node was hidden back into them, with the frames that it owes,
    /// as a paused node's actions owe none. The node calls it as it pauses.
    void wake();

    /// Brings the actions that waited while their nodes were hidden up to date, where the nodes show again: the
    /// director calls it before every frame's draw.
    static void catchUpShown();

private:
    class Journal;

    /// The frames that an action waited through, hidden, as their lengths.
    struct Owed {
        Action* action;
        std::vector<float> frames;
        /// After so many the action catches up even while hidden, as a frame's worth of steps while it is in the
        /// caches costs less than one step in each frame. Runners differ, so as not to catch up together.
        size_t limit;
    };

    bool isRunning(const Action* action) const;
    void advance(Action& action, float seconds);
    /// Whether the node and all of its parents are visible. The answer is kept while no node's visibility or parent
    /// changes, so that a hidden pulse asks its parents once and not in every frame.
    bool shows();
    std::vector<Owed>::iterator owedOf(const Action& action);
    void owe(Action& action, float seconds);
    void catchUp(const Action& action);
    void catchUpAll();
    /// Whether every action waits while hidden and owes this frame, so that nothing of the runner need run in a frame
    /// until its node shows: the frames' lengths are then kept once for all such runners instead of by each.
    bool maySleep();
    void sleep();
    /// Leaves the sleeping runners, without the frames owed meanwhile.
    void leaveJournal();

    Node& node_;
    std::vector<Ref<Action>> actions_;
    std::vector<Ref<Action>> stepping_;
    std::vector<Owed> owed_;
    /// The lengths' list of the last action that caught up, emptied, for the next one that waits.
    std::vector<float> spareFrames_;
    /// The revision of the nodes' visibility that `shows` last answered at, and its answer.
    uint64_t shownAt_ = 0;
    bool shown_ = false;
    /// Out of the scheduler's frames since the frame of this serial in the frames' journal.
    bool asleep_ = false;
    uint64_t sleptSince_ = 0;
};

}  // namespace engine
