#pragma once

#include <vector>

#include "engine/input/Layer.h"
#include "logic/core/Timer.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

/// Disables a button for a cool-down, and counts that down in its title.
class TimeController : public TimerListenerInterface {
public:
    /// Without a button it has no timer either, and does nothing.
    static engine::Ref<TimeController> create(engine::Button* button, float delay);

    void onClick();
    void onTimeChange(float time) override;
    /// Ends the cool-down.
    void onMessageRecived();

    /// The timer holds this controller until it is switched off.
    Timer* getTimer() const { return timer_; }
    float getDelay() const { return delay_; }
    void setDelay(float seconds) { delay_ = seconds; }

private:
    engine::Ref<engine::Button> button_;
    engine::Ref<Timer> timer_;
    float delay_ = 0;
};

/// A developer's scene that tries out cool-down buttons, a menu and the pan-and-zoom layer. The game never shows it.
class HelloWorld : public engine::Layer {
public:
    static engine::Scene* scene();

    ~HelloWorld() override;
    bool init() override;

private:
    void addMenu();
    void addCoolDownButtons();
    void addPanZoomLayer();
    void menuCloseCallback();

    std::vector<engine::Ref<TimeController>> controllers_;
    engine::Ref<Timer> freeTimer_;
};
