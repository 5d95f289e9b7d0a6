#pragma once

#include "logic/core/ListenerSet.h"

/// The registration half of an informer. A listener is not owned and removes itself before it is destroyed.
template <class Listener>
class Informer {
public:
    /// Ignores null and a listener that is already there.
    void addListner(Listener* listener) { listeners_.add(listener); }
    void removeListner(Listener* listener) { listeners_.remove(listener); }
    void removeAllListener() { listeners_.clear(); }

protected:
    template <class Operation, class... Args>
    void notify(Operation operation, const Args&... args) const {
        listeners_.notify(operation, args...);
    }

private:
    ListenerSet<Listener> listeners_;
};
