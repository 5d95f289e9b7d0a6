#pragma once

#include <utility>

#include "engine/base/Delegate.h"

namespace engine {

/// A handler of a control's event or of a view's callback: it gets the sender and an event value, or fewer.
using EventHandler = Delegate<Object*, int>;

/// A stored callback with the event value that its handler will get: `Invocation(this, &View::onClose, kTag)`.
/// An empty invocation does nothing.
class Invocation {
public:
    Invocation() = default;
    Invocation(std::nullptr_t) {}
    Invocation(EventHandler handler, int event = 0) : handler_(std::move(handler)), event_(event) {}

    template <class T, class Function>
    Invocation(T* target, Function function, int event = 0) : handler_(target, std::move(function)), event_(event) {}

    void invoke(Object* sender = nullptr) const { handler_(sender, event_); }

    const EventHandler& handler() const { return handler_; }
    int event() const { return event_; }
    explicit operator bool() const { return static_cast<bool>(handler_); }

private:
    EventHandler handler_;
    int event_ = 0;
};

}  // namespace engine
