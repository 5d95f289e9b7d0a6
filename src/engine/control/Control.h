#pragma once

#include <array>

#include "engine/base/Invocation.h"
#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/scene/Tintable.h"

namespace engine {

enum class ControlState { Normal = 1, Highlighted = 2, Disabled = 4, Selected = 8 };

/// A layer that follows a press and reports it as events. It swallows the touches it claims, and refuses those
/// outside it, while it is disabled, and while it is hidden. A bare control starts with its touches switched off.
class Control : public Tinted<Layer> {
public:
    /// Events are bits. A handler gets the control and the one event that happened.
    static constexpr int kTouchDown = 1;
    static constexpr int kDragInside = 2;
    static constexpr int kDragOutside = 4;
    static constexpr int kDragEnter = 8;
    static constexpr int kDragExit = 16;
    static constexpr int kTouchUpInside = 32;
    static constexpr int kTouchUpOutside = 64;
    static constexpr int kTouchCancel = 128;
    static constexpr int kValueChanged = 256;
    static constexpr int kAllEvents = 511;

    static constexpr int kDefaultTouchPriority = 1;

    Control();

    /// A control does not take the size of the window.
    bool init() override { return true; }

    /// Targets are not owned, and adding the same handler twice keeps one.
    void addHandler(const EventHandler& handler, int events = kTouchUpInside);
    template <class T, class Function>
    void addHandler(T* target, Function function, int events = kTouchUpInside) {
        addHandler(EventHandler(target, std::move(function)), events);
    }
    void removeHandler(const EventHandler& handler, int events = kAllEvents);
    void removeHandlersOf(const Object* target, int events = kAllEvents);
    void removeAllHandlers(int events = kAllEvents);
    void sendEvents(int events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    /// Disabled goes before highlighted, and highlighted before selected.
    ControlState state() const;

    virtual bool isTouchInside(const Touch& touch) const;

    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

protected:
    bool acceptsTouch(const Touch& touch) const;
    virtual void stateChanged() {}
    void touchesAbandoned() override;

private:
    template <class Visit>
    void forEachEvent(int events, Visit visit);

    std::array<Signal<Object*, int>, 9> handlers_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool pressed_ = false;
};

}  // namespace engine
