#pragma once

#include <functional>

#include "logic/core/StableList.h"

/// The listeners of an informer, which does not own them: a listener removes itself before it is destroyed.
/// A listener may add or remove any listener, notify again or destroy the set from inside its call.
template <class Listener>
class ListenerSet {
public:
    /// False for null and for a listener that is already in the set.
    bool add(Listener* listener) {
        if (!listener || contains(listener)) {
            return false;
        }
        listeners_.append(listener);
        return true;
    }

    bool remove(const Listener* listener) {
        return listeners_.removeIf([listener](const Listener* entry) { return entry == listener; });
    }

    bool contains(const Listener* listener) const {
        return listeners_.any([listener](const Listener* entry) { return entry == listener; });
    }

    void clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    bool empty() const { return size() == 0; }

    /// Calls, in the order of adding, those that are in the set now and still are at their turn:
    /// `notify(&Listener::onChange, value)` or `notify([&](Listener& listener) { ... })`.
    template <class Operation, class... Args>
    void notify(Operation&& operation, Args&&... args) const {
        listeners_.walk().oldestFirst([&](Listener* listener) { std::invoke(operation, *listener, args...); });
    }

private:
    StableList<Listener*> listeners_;
};
