#pragma once

#include "engine/base/Object.h"

namespace engine {

class Node;

/// Something that a node does over time. `engine/action/Actions.h` makes the standard ones.
class Action : public Object {
public:
    static constexpr int kNoTag = -1;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    /// The node that the action runs on; null before its start and after its stop.
    Node* target() const { return target_; }

    /// Overrides of these two call the base. A stopped action can be started again.
    virtual void start(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }

    virtual void step(float seconds) = 0;
    virtual bool isDone() const = 0;

    /// Whether the action waits while its node does not show, to catch up before the node is drawn again.
    virtual bool waitsWhileHidden() const { return false; }

    /// An autoreleased action that does the same, for another node. Null for a subclass that offers none.
    virtual Action* copy() const { return nullptr; }

private:
    Node* target_ = nullptr;
    int tag_ = kNoTag;
};

/// An action of known length. Without length it finishes in its first frame.
class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration = 0) : duration_(duration > 0 ? duration : 0) {}

    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }

    void start(Node* target) override;
    void step(float seconds) override;
    bool isDone() const override { return done_; }

    /// Brings the target to `progress`, which runs from 0 to exactly 1; easing may overshoot in between.
    virtual void update(float progress) = 0;

    IntervalAction* copy() const override { return nullptr; }
    /// An autoreleased action that undoes this one. Null where only the goal is known, as for a move to a place.
    virtual IntervalAction* reverse() const { return nullptr; }

private:
    float duration_;
    float elapsed_ = 0;
    bool done_ = false;
};

}  // namespace engine
