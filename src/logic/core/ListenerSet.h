#pragma once

#include <functional>

#include "logic/core/StableList.h"

/// The listeners of an informer, which does not own them: a listener removes itself before it is destroyed.
/// A listener added twice is listed, and called, twice; one removal takes one of its entries.
/// A listener may add or remove any listener, notify again or destroy the list from inside its call.
template <class Listener>
class ListenerList {
public:
    /// False for null.
    bool add(Listener* listener) {
        if (!listener) {
            return false;
        }
        listeners_.append(listener);
        return true;
    }

    /// Takes the oldest entry of the listener.
    bool remove(const Listener* listener) {
        return listeners_.removeFirstIf([listener](const Listener* entry) { return entry == listener; });
    }

    bool removeAll(const Listener* listener) {
        return listeners_.removeIf([listener](const Listener* entry) { return entry == listener; });
    }

    bool contains(const Listener* listener) const {
        return listeners_.any([listener](const Listener* entry) { return entry == listener; });
    }

    void clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    bool empty() const { return size() == 0; }

    /// Calls, in the order of adding, the entries that are listed now and still are at their turn:
    /// `notify(&Listener::onChange, value)` or `notify([&](Listener& listener) { ... })`.
    template <class Operation, class... Args>
    void notify(Operation&& operation, Args&&... args) const {
        listeners_.walk().oldestFirst([&](Listener* listener) { std::invoke(operation, *listener, args...); });
    }

private:
    StableList<Listener*> listeners_;
};

/// A list of listeners that holds each one once.
template <class Listener>
class ListenerSet : public ListenerList<Listener> {
public:
    /// False for null and for a listener that is already in the set.
    bool add(Listener* listener) { return !this->contains(listener) && ListenerList<Listener>::add(listener); }
};
