/*
 * Tracks the fingers that are down and carries their changes to an ordered list of handler
 * entries. A landing is offered to the targeted entries, and what none of them swallows goes to
 * the all-at-once ones; an entry remembers the touches it follows, and later phases reach only the
 * followers. While handlers run, depth_ is above zero and edits of the list wait in postponed_, so
 * loops over the list stay valid; endChanges runs them as the outermost pass finishes. Covers are
 * kept apart from the entries and matter only where isCovered is asked.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Casts across from the handler interface to the object that implements it. The result is empty
// when that object is not an Object, and add() then refuses the handler.
Ref<Object> ownerOf(TouchHandler* handler) {
    return Ref<Object>(dynamic_cast<Object*>(handler));
}

bool contains(const TouchList& touches, const Ref<Touch>& touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

bool isFinal(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

/// The node and its ancestors, from the root down.
std::vector<const Node*> lineOf(const Node& node) {
    std::vector<const Node*> line;
    for (const Node* step = &node; step; step = step->parent()) {
        line.insert(line.begin(), step);
    }
    return line;
}

bool isShown(const Node& node) {
    for (const Node* step = &node; step; step = step->parent()) {
        if (!step->isVisible()) {
            return false;
        }
    }
    return true;
}

/// Whether `over` is drawn after `under`, in the same tree, with neither holding the other.
bool isDrawnOver(const Node& over, const Node& under) {
    const auto overLine = lineOf(over);
    const auto underLine = lineOf(under);
    // Finds where the two lines part. For root, A, B against root, C the steps are A and C, both
    // children of root, and their order there decides for everything below them.
    const auto [overStep, underStep] =
        std::mismatch(overLine.begin(), overLine.end(), underLine.begin(), underLine.end());
    // Parting at the very start means different trees; running off the end of either line means
    // that one node holds the other, or that they are the same.
    if (overStep == overLine.begin() || overStep == overLine.end() || underStep == underLine.end()) {
        return false;
    }
    const auto& siblings = (*(overStep - 1))->children();
    const auto place = [&](const Node* child) {
        return std::find_if(siblings.begin(), siblings.end(), [&](const Ref<Node>& each) { return each == child; });
    };
    // A later child is drawn later: with A at index 0 and C at index 1, C and its descendants lie
    // over A and its descendants.
    return place(*overStep) > place(*underStep);
}

const Node* nodeOf(const Ref<Object>& owner) {
    return dynamic_cast<const Node*>(owner.get());
}

/// Whether the node lies inside the ancestor, not being it.
bool liesInside(const Node* node, const Node* ancestor) {
    // A null node or ancestor gives false, so owners that are not nodes can be passed straight
    // from nodeOf.
    for (const Node* step = node ? node->parent() : nullptr; ancestor && step; step = step->parent()) {
        if (step == ancestor) {
            return true;
        }
    }
    return false;
}

// Unlike liesInside, a node counts as held by itself.
bool holds(const Node* ancestor, const Node& node) {
    for (const Node* step = &node; ancestor && step; step = step->parent()) {
        if (step == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

TouchDispatcher& TouchDispatcher::instance() {
    // Never destroyed: the destructors of its handlers call back into it.
    static auto* dispatcher = new TouchDispatcher;
    return *dispatcher;
}

void TouchDispatcher::addTargeted(TouchHandler* handler, int priority, bool swallows) {
    add({ownerOf(handler), handler, priority, true, swallows, {}});
}

void TouchDispatcher::addAllAtOnce(TouchHandler* handler, int priority) {
    add({ownerOf(handler), handler, priority, false, false, {}});
}

void TouchDispatcher::add(Entry entry) {
    if (!entry.owner) {
        return;
    }
    change([this, entry = std::move(entry)] {
        // Checked when the edit runs, not when it is asked for, so a removal queued just before
        // counts and the handler can be registered anew in the same dispatch.
        if (find(entry.handler) == entries_.end()) {
            insert(entry);
        }
    });
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    change([this, handler, priority] {
        if (const auto found = find(handler); found != entries_.end()) {
            // The entry moves as a whole, so the touches it follows go along to its new place.
            Entry entry = std::move(*found);
            entries_.erase(found);
            entry.priority = priority;
            insert(std::move(entry));
        }
    });
}

void TouchDispatcher::remove(TouchHandler* handler) {
    change([this, handler] {
        if (const auto found = find(handler); found != entries_.end()) {
            // The handler may die here, and its destructor must find the list in order.
            const Entry leaving = std::move(*found);
            entries_.erase(found);
        }
    });
}

void TouchDispatcher::removeAll() {
    // The old entries die only after entries_ is already empty, so a handler's destructor that
    // calls remove() finds a valid list.
    change([this] { std::exchange(entries_, {}); });
}

std::optional<int> TouchDispatcher::priorityOf(const TouchHandler* handler) const {
    for (const Entry& entry : entries_) {
        if (entry.handler == handler) {
            return entry.priority;
        }
    }
    return std::nullopt;
}

void TouchDispatcher::insert(Entry entry) {
    const auto servedEarlier = [&](const Entry& other) {
        // The strict comparison puts a new entry ahead of its equals. With targeted priorities -1,
        // 0, 5 in the list, another targeted 0 lands between -1 and the old 0.
        return other.targeted != entry.targeted ? other.targeted : other.priority < entry.priority;
    };
    // A binary search, which works only while the list stays sorted by kind and priority; so a
    // priority is changed by taking the entry out and inserting it again.
    const auto place = std::partition_point(entries_.begin(), entries_.end(), servedEarlier);
    entries_.insert(place, std::move(entry));
}

std::vector<TouchDispatcher::Entry>::iterator TouchDispatcher::find(const TouchHandler* handler) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.handler == handler; });
}

void TouchDispatcher::change(std::function<void()> edit) {
    // A loop over entries_ may be under way, and inserting or erasing now would invalidate its
    // iterators and references.
    if (depth_ > 0) {
        postponed_.push_back(std::move(edit));
    } else {
        edit();
    }
}

void TouchDispatcher::dispatch(TouchPhase phase, Point location, int finger) {
    const Contact contact{finger, location};
    dispatch(phase, {&contact, 1});
}

void TouchDispatcher::dispatch(TouchPhase phase, std::span<const Contact> contacts) {
    const PlayerInput::Scope input;
    if (phase == TouchPhase::Began) {
        // A finger that lands twice has lost its lifting on the way.
        dispatch(TouchPhase::Cancelled, contacts);
    }
    const TouchList touches = trackFingers(phase, contacts);
    if (touches.empty()) {
        return;
    }
    if (phase == TouchPhase::Began) {
        landings_ += touches.size();
        // Runs before this pass raises depth_, so in an outermost dispatch the changes that the
        // end of editing makes to the list already count for this landing. Only the first finger
        // of the group decides.
        Keyboard::instance().releaseFocusUnlessAt(touches.front()->location());
    }

    ++depth_;
    if (phase == TouchPhase::Began) {
        // Remembered so that takeTouches, called from a handler during this landing, can spare
        // these fingers.
        landing_ = touches;
        deliverBeginning(touches);
    } else {
        deliverRest(phase, touches);
    }
    endChanges();
    // A nested dispatch leaves the list alone, because the outer landing may still be going on.
    if (depth_ == 0) {
        landing_.clear();
    }
}

void TouchDispatcher::endChanges() {
    // Edits that a dying handler asks for queue up behind those already waiting.
    while (depth_ == 1 && !postponed_.empty()) {
        // The queue is swapped out first, since an edit may append to postponed_ while this loop
        // runs.
        for (const auto& edit : std::exchange(postponed_, {})) {
            edit();
        }
    }
    --depth_;
}

std::vector<TouchHandler*> TouchDispatcher::followers() const {
    std::vector<TouchHandler*> handlers;
    for (const Entry& entry : entries_) {
        if (!entry.touches.empty()) {
            handlers.push_back(entry.handler);
        }
    }
    return handlers;
}

void TouchDispatcher::addCover(Node* cover) {
    if (cover && std::none_of(covers_.begin(), covers_.end(), [&](const auto& each) { return each == cover; })) {
        covers_.emplace_back(cover);
    }
}

void TouchDispatcher::removeCover(const Node* cover) {
    // Sweeps out covers that have died as well, since they are held only weakly.
    std::erase_if(covers_, [&](const auto& each) { return !each || each == cover; });
}

bool TouchDispatcher::isCovered(const Node& node, Point world) const {
    return std::any_of(covers_.begin(), covers_.end(), [&](const Weak<Node>& each) {
        const Node* cover = each.get();
        // The cover's parent and everything in it are exempt, so a window's own buttons stay
        // touchable beside or on its body. The point is taken into the cover's own space, so its
        // size is compared unscaled.
        return cover && cover->isRunning() && !holds(cover->parent(), node) && isShown(*cover) &&
               Rect({}, cover->contentSize()).contains(cover->toLocal(world)) && isDrawnOver(*cover, node);
    });
}

void TouchDispatcher::cancelTouches() {
    // Copied out first, because the dispatch erases from down_ as it goes.
    std::vector<Contact> contacts;
    for (const auto& touch : down_) {
        contacts.push_back({touch->finger(), touch->location()});
    }
    dispatch(TouchPhase::Cancelled, contacts);
}

void TouchDispatcher::takeTouches(TouchHandler* taker) {
    TouchList taken;
    // The set of fingers is fixed now, even if the cancelling waits for the end of the dispatch;
    // those that land in between are not touched.
    std::copy_if(down_.begin(), down_.end(), std::back_inserter(taken),
                 [&](const auto& touch) { return !contains(landing_, touch); });
    if (!taken.empty()) {
        // A taker that registers in the same dispatch before this call is found all the same,
        // because its own addition is earlier in the queue.
        change([this, taker, taken = std::move(taken)] { cancelUnder(taker, taken); });
    }
}

void TouchDispatcher::cancelUnder(const TouchHandler* taker, const TouchList& touches) {
    const auto takerEntry = find(taker);
    if (takerEntry == entries_.end()) {
        return;
    }
    // Place in the list stands for order of service: with the taker at index 2 of 5, entries 3 and
    // 4 lose the touches, while 0 and 1 lose them only where a cover lies over their node.
    const auto servedAfter = takerEntry - entries_.begin();
    // Keeps the list still while handlers are called, also when this runs outside a dispatch. Run
    // as a queued edit it makes depth_ 2, and the edits asked for here are left to the outer loop.
    ++depth_;
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        const Node* node = nodeOf(entry->owner);
        TouchList cancelled;
        for (const auto& touch : touches) {
            const bool under = entry - entries_.begin() > servedAfter || (node && isCovered(*node, touch->location()));
            // Only an entry that did follow the touch is told, and it is struck off before the
            // call, so it hears neither a second cancel nor the lift.
            if (under && std::erase(entry->touches, touch)) {
                cancelled.push_back(touch);
            }
        }
        if (cancelled.empty()) {
            continue;
        }
        if (!entry->targeted) {
            entry->handler->touchesCancelled(cancelled);
            continue;
        }
        for (const auto& touch : cancelled) {
            entry->handler->touchCancelled(*touch);
        }
    }
    endChanges();
}

TouchList TouchDispatcher::trackFingers(TouchPhase phase, std::span<const Contact> contacts) {
    // A finger that rests while another moves must not show its last step again.
    for (const auto& touch : down_) {
        touch->moveTo(touch->location());
    }
    TouchList changed;
    for (const Contact& contact : contacts) {
        if (phase == TouchPhase::Began) {
            // Always a new Touch: dispatch has already cancelled a finger that was still down
            // under this number.
            down_.push_back(makeRef<Touch>(contact.location, contact.finger));
            changed.push_back(down_.back());
            continue;
        }
        const auto touch =
            std::find_if(down_.begin(), down_.end(), [&](const auto& t) { return t->finger() == contact.finger; });
        // Only a move is dropped for standing still; a lift or cancel at the last known location
        // must still be delivered.
        if (touch == down_.end() || (phase == TouchPhase::Moved && (*touch)->location() == contact.location)) {
            continue;
        }
        (*touch)->moveTo(contact.location);
        // Must come before the erase, which ends the iterator; the Ref in `changed` then keeps the
        // touch alive for its last delivery.
        changed.push_back(*touch);
        if (isFinal(phase)) {
            down_.erase(touch);
        }
    }
    return changed;
}

void TouchDispatcher::deliverBeginning(const TouchList& touches) {
    TouchList unswallowed;
    for (const auto& touch : touches) {
        auto swallower = entries_.end();
        // Targeted entries come first in the list, so the first all-at-once entry ends the search.
        for (auto entry = entries_.begin(); entry != entries_.end() && entry->targeted; ++entry) {
            // Claiming and swallowing differ: a claimant that does not swallow follows the touch,
            // yet later targeted entries and the all-at-once ones are still offered it.
            if (entry->handler->touchBegan(*touch)) {
                entry->touches.push_back(touch);
                if (entry->swallows) {
                    swallower = entry;
                    break;
                }
            }
        }
        if (swallower == entries_.end()) {
            unswallowed.push_back(touch);
        } else {
            offerToHolders(swallower, touch);
        }
    }
    for (Entry& entry : entries_) {
        if (!entry.targeted && !unswallowed.empty()) {
            entry.touches.insert(entry.touches.end(), unswallowed.begin(), unswallowed.end());
            entry.handler->touchesBegan(unswallowed);
        }
    }
}

void TouchDispatcher::offerToHolders(std::vector<Entry>::iterator swallower, const Ref<Touch>& touch) {
    const Node* held = nodeOf(swallower->owner);
    // Starts behind the swallower, since the targeted handlers ahead of it have already been asked
    // through touchBegan.
    for (auto entry = std::next(swallower); held && entry != entries_.end() && entry->targeted; ++entry) {
        if (liesInside(held, nodeOf(entry->owner)) && entry->handler->watchTouch(*touch)) {
            entry->touches.push_back(touch);
        }
    }
}

bool TouchDispatcher::takeOver(TouchHandler* list, Touch& touch) {
    const auto taker = find(list);
    if (taker == entries_.end()) {
        return false;
    }
    const Node* listNode = nodeOf(taker->owner);
    std::vector<TouchHandler*> letGo;
    // The first pass only asks. No cancel goes out until every handler inside has answered, so one
    // that keeps the drag leaves the others' presses untouched.
    for (Entry& entry : entries_) {
        const bool inside = &entry != &*taker && liesInside(nodeOf(entry.owner), listNode) &&
                            contains(entry.touches, Ref<Touch>(&touch));
        if (!inside) {
            continue;
        }
        switch (entry.handler->dragHold(touch)) {
        case DragHold::Keep:
            // The list stops following, so it hears no more of this touch, while the handlers
            // inside go on as before.
            std::erase(taker->touches, Ref<Touch>(&touch));
            return false;
        case DragHold::LetGo:
            letGo.push_back(entry.handler);
            break;
        case DragHold::Share:
            break;
        }
    }

    ++depth_;
    for (TouchHandler* handler : letGo) {
        // Looked up again, because a handler cancelled earlier in this loop may have set off
        // something that already took the touch from this one; then it is skipped, not told twice.
        const auto entry = find(handler);
        if (entry == entries_.end() || !std::erase(entry->touches, Ref<Touch>(&touch))) {
            continue;
        }
        if (entry->targeted) {
            handler->touchCancelled(touch);
        } else {
            handler->touchesCancelled({Ref<Touch>(&touch)});
        }
    }
    endChanges();
    return true;
}

void TouchDispatcher::deliverRest(TouchPhase phase, const TouchList& touches) {
    auto one = &TouchHandler::touchMoved;
    auto all = &TouchHandler::touchesMoved;
    if (phase == TouchPhase::Ended) {
        one = &TouchHandler::touchEnded;
        all = &TouchHandler::touchesEnded;
    } else if (phase == TouchPhase::Cancelled) {
        one = &TouchHandler::touchCancelled;
        all = &TouchHandler::touchesCancelled;
    }

    for (Entry& entry : entries_) {
        TouchList followed;
        // Worked out when the entry's turn comes, not beforehand: if a list takes the touch over
        // while handling this move, a handler further on that let go no longer hears the move
        // after its cancel.
        std::copy_if(touches.begin(), touches.end(), std::back_inserter(followed),
                     [&](const auto& touch) { return contains(entry.touches, touch); });
        if (followed.empty()) {
            continue;
        }
        if (isFinal(phase)) {
            // Forgotten before the call, so that while a handler hears the end it no longer counts
            // among the followers of that touch.
            std::erase_if(entry.touches, [&](const auto& touch) { return contains(followed, touch); });
        }
        if (!entry.targeted) {
            (entry.handler->*all)(followed);
            continue;
        }
        for (const auto& touch : followed) {
            (entry.handler->*one)(*touch);
        }
    }
}

}  // namespace engine
