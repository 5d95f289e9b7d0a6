#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/input/Keyboard.h"

namespace engine {
namespace {

Ref<Object> ownerOf(TouchHandler* handler) {
    return Ref<Object>(dynamic_cast<Object*>(handler));
}

bool contains(const TouchList& touches, const Ref<Touch>& touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

bool isFinal(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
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
        if (find(entry.handler) == entries_.end()) {
            insert(entry);
        }
    });
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    change([this, handler, priority] {
        if (const auto found = find(handler); found != entries_.end()) {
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
        return other.targeted != entry.targeted ? other.targeted : other.priority < entry.priority;
    };
    const auto place = std::partition_point(entries_.begin(), entries_.end(), servedEarlier);
    entries_.insert(place, std::move(entry));
}

std::vector<TouchDispatcher::Entry>::iterator TouchDispatcher::find(const TouchHandler* handler) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.handler == handler; });
}

void TouchDispatcher::change(std::function<void()> edit) {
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
    if (phase == TouchPhase::Began) {
        // A finger that lands twice has lost its lifting on the way.
        dispatch(TouchPhase::Cancelled, contacts);
    }
    const TouchList touches = trackFingers(phase, contacts);
    if (touches.empty()) {
        return;
    }
    if (phase == TouchPhase::Began) {
        Keyboard::instance().releaseFocusUnlessAt(touches.front()->location());
    }

    ++depth_;
    if (phase == TouchPhase::Began) {
        deliverBeginning(touches);
    } else {
        deliverRest(phase, touches);
    }
    // Edits that a dying handler asks for queue up behind those already waiting.
    while (depth_ == 1 && !postponed_.empty()) {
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

void TouchDispatcher::cancelTouches() {
    std::vector<Contact> contacts;
    for (const auto& touch : down_) {
        contacts.push_back({touch->finger(), touch->location()});
    }
    dispatch(TouchPhase::Cancelled, contacts);
}

TouchList TouchDispatcher::trackFingers(TouchPhase phase, std::span<const Contact> contacts) {
    // A finger that rests while another moves must not show its last step again.
    for (const auto& touch : down_) {
        touch->moveTo(touch->location());
    }
    TouchList changed;
    for (const Contact& contact : contacts) {
        if (phase == TouchPhase::Began) {
            down_.push_back(makeRef<Touch>(contact.location, contact.finger));
            changed.push_back(down_.back());
            continue;
        }
        const auto touch =
            std::find_if(down_.begin(), down_.end(), [&](const auto& t) { return t->finger() == contact.finger; });
        if (touch == down_.end() || (phase == TouchPhase::Moved && (*touch)->location() == contact.location)) {
            continue;
        }
        (*touch)->moveTo(contact.location);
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
        bool swallowed = false;
        for (auto entry = entries_.begin(); entry != entries_.end() && entry->targeted && !swallowed; ++entry) {
            if (entry->handler->touchBegan(*touch)) {
                entry->touches.push_back(touch);
                swallowed = entry->swallows;
            }
        }
        if (!swallowed) {
            unswallowed.push_back(touch);
        }
    }
    for (Entry& entry : entries_) {
        if (!entry.targeted && !unswallowed.empty()) {
            entry.touches.insert(entry.touches.end(), unswallowed.begin(), unswallowed.end());
            entry.handler->touchesBegan(unswallowed);
        }
    }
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
        std::copy_if(touches.begin(), touches.end(), std::back_inserter(followed),
                     [&](const auto& touch) { return contains(entry.touches, touch); });
        if (followed.empty()) {
            continue;
        }
        if (isFinal(phase)) {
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
