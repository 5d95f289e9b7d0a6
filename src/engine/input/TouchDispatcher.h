#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Where a finger is, in world space.
struct Contact {
    int finger = 0;
    Point location;
};

/// Hands touches to their handlers: targeted ones first, then all-at-once ones; within each kind the smaller priority
/// first and, among equals, the one registered last. It holds its handlers. Changes made during a dispatch take effect
/// after it, in order.
class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    /// Adding a handler that is already registered changes nothing.
    void addTargeted(TouchHandler* handler, int priority, bool swallows);
    void addAllAtOnce(TouchHandler* handler, int priority);
    /// Moves a registered handler as if it had just been added. It keeps the touches it has claimed.
    void setPriority(TouchHandler* handler, int priority);
    void remove(TouchHandler* handler);
    void removeAll();

    /// The priority of a registered handler.
    std::optional<int> priorityOf(const TouchHandler* handler) const;

    /// Reports fingers that changed together. Moves without movement and fingers that are not down are ignored.
    void dispatch(TouchPhase phase, std::span<const Contact> contacts);
    void dispatch(TouchPhase phase, Point location, int finger = 0);
    bool isTouched() const { return !down_.empty(); }
    /// How many fingers have come down since the start: what changes when somebody is at the screen.
    uint64_t landings() const { return landings_; }
    /// The handlers that follow a finger which is down.
    std::vector<TouchHandler*> followers() const;
    /// Cancels every finger that is down.
    void cancelTouches();
    /// A handler that takes every touch, as a window that opens, takes the fingers that are down from what it came
    /// over: the handlers served after it, and those that a cover now lies over at the finger, hear them cancelled,
    /// so that a press begun before it does not fire under it on the lift. A finger that lands in the dispatch under
    /// way is left to its handlers: the press that opens the window goes on.
    void takeTouches(TouchHandler* taker);

    /// A list takes a touch that has become a drag from the handlers inside it: those that let go hear it cancelled.
    /// False, and the list no longer follows the touch, when a handler inside keeps the drag.
    bool takeOver(TouchHandler* list, Touch& touch);

    /// A cover is the body of a window or popup: while it is in the running scene and visible, nothing drawn under it
    /// takes a touch inside it, except what belongs to the cover's parent, the window itself. Adding twice keeps one.
    void addCover(Node* cover);
    void removeCover(const Node* cover);
    /// Whether a cover that is drawn over the node lies at that point.
    bool isCovered(const Node& node, Point world) const;

private:
    struct Entry {
        Ref<Object> owner;
        TouchHandler* handler = nullptr;
        int priority = 0;
        bool targeted = false;
        bool swallows = false;
        TouchList touches;  ///< those it follows
    };

    void add(Entry entry);
    void insert(Entry entry);
    std::vector<Entry>::iterator find(const TouchHandler* handler);
    void change(std::function<void()> edit);

    TouchList trackFingers(TouchPhase phase, std::span<const Contact> contacts);
    void deliverBeginning(const TouchList& touches);
    /// Lets the lists that hold the handler which swallowed the touch watch it.
    void offerToHolders(std::vector<Entry>::iterator swallower, const Ref<Touch>& touch);
    void endChanges();
    void deliverRest(TouchPhase phase, const TouchList& touches);
    void cancelUnder(const TouchHandler* taker, const TouchList& touches);

    std::vector<Entry> entries_;
    std::vector<Weak<Node>> covers_;
    TouchList down_;
    TouchList landing_;  ///< the fingers whose landing is being dispatched
    std::vector<std::function<void()>> postponed_;
    int depth_ = 0;
    uint64_t landings_ = 0;
};

}  // namespace engine
