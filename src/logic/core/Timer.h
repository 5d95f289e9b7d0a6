#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "logic/core/StableList.h"

/// Hears a Timer. The timer holds it, so a view listens through a small forwarding object rather than itself.
class TimerListenerInterface : public engine::Object {
public:
    virtual void onTimeChange(float /*time*/) {}
};

/// An object that holds its listeners.
class ListenableInterface : public engine::Object {
public:
    /// Adding twice keeps one. False for null.
    bool addListener(engine::Object* listener);
    void removeListener(const engine::Object* listener);

protected:
    StableList<engine::Ref<engine::Object>> listeners_;
};

/// A time in seconds that changes every frame, by default counting down, and tells its TimerListenerInterface
/// listeners.
class Timer : public ListenableInterface {
public:
    /// "hh:mm:ss"
    static std::string toString(float time);

    float getTime() const { return static_cast<float>(time_); }
    void setTime(float time);
    float getAccelerateFactor() const { return accelerateFactor_; }
    void setAccelerateFactor(float factor) { accelerateFactor_ = factor; }

    /// The scheduler holds a running timer, so its owner must switch it off.
    void on();
    /// Stops the timer and drops its listeners. Without listeners it does nothing.
    void off();

    void update(float seconds);
    void informListeners();

private:
    double time_ = 0;  // A float cannot take one frame off a time of days.
    float accelerateFactor_ = -1;
};
