/*
 * Turns the course of one touch into a highlight and into events, and passes those to the signals
 * in `handlers_`, one per event bit. The touch methods update the flags before they send, so a
 * handler sees the new state. The setters of the flags call `stateChanged`, through which a
 * subclass adapts its look.
 */
#include "engine/control/Control.h"

#include <utility>

namespace engine {

Control::Control() {
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kDefaultTouchPriority);
}

// The position of a bit is the index of its signal: 160 is 32 + 128 and visits signals 5 and 7.
// Bits beyond the array are ignored.
template <class Visit>
void Control::forEachEvent(int events, Visit visit) {
    for (size_t bit = 0; bit < handlers_.size(); ++bit) {
        if (const int event = events & (1 << bit)) {
            visit(handlers_[bit], event);
        }
    }
}

void Control::addHandler(const EventHandler& handler, int events) {
    forEachEvent(events, [&](auto& signal, int) { signal.connect(handler); });
}

void Control::removeHandler(const EventHandler& handler, int events) {
    forEachEvent(events, [&](auto& signal, int) { signal.disconnect(handler); });
}

void Control::removeHandlersOf(const Object* target, int events) {
    forEachEvent(events, [&](auto& signal, int) { signal.disconnectAll(target); });
}

void Control::removeAllHandlers(int events) {
    forEachEvent(events, [](auto& signal, int) { signal.clear(); });
}

void Control::sendEvents(int events) {
    // A handler may drop the last reference to the control, whose signals are still being walked.
    const Ref<Control> held(this);
    forEachEvent(events, [&](auto& signal, int event) { signal.emit(this, event); });
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    noteChange();
    stateChanged();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    noteChange();
    stateChanged();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    noteChange();
    stateChanged();
}

ControlState Control::state() const {
    if (!enabled_) {
        return ControlState::Disabled;
    }
    if (highlighted_) {
        return ControlState::Highlighted;
    }
    return selected_ ? ControlState::Selected : ControlState::Normal;
}

bool Control::isTouchInside(const Touch& touch) const {
    return Rect({}, contentSize()).contains(toLocal(touch.location()));
}

bool Control::acceptsTouch(const Touch& touch) const {
    return enabled_ && isTouchInside(touch) && isExposedAt(touch.location());
}

bool Control::touchBegan(Touch& touch) {
    if (!acceptsTouch(touch)) {
        return false;
    }
    pressed_ = true;
    setHighlighted(true);
    sendEvents(kTouchDown);
    return true;
}

// While the control can follow the drag, the highlight doubles as the memory of where the touch
// last was. A selected or disabled control loses its highlight at the first move and sends no drag
// events.
void Control::touchMoved(Touch& touch) {
    const bool wasHighlighted = highlighted_;
    if (!enabled_ || selected_) {
        if (wasHighlighted) {
            setHighlighted(false);
        }
        return;
    }
    const bool inside = isTouchInside(touch);
    // Highlighted and still inside gives `kDragInside`; highlighted but now outside gives
    // `kDragExit` and ends the highlight.
    if (inside == wasHighlighted) {
        sendEvents(inside ? kDragInside : kDragOutside);
    } else {
        setHighlighted(inside);
        sendEvents(inside ? kDragEnter : kDragExit);
    }
}

void Control::touchEnded(Touch& touch) {
    pressed_ = false;
    setHighlighted(false);
    sendEvents(isTouchInside(touch) ? kTouchUpInside : kTouchUpOutside);
}

void Control::touchCancelled(Touch&) {
    pressed_ = false;
    setHighlighted(false);
    sendEvents(kTouchCancel);
}

// Sends no event. A highlight that was set without a press is left alone.
void Control::touchesAbandoned() {
    if (std::exchange(pressed_, false)) {
        setHighlighted(false);
    }
}

}  // namespace engine
