#pragma once

#include "screens/city/CityState.h"
#include "ui/widget/Metrics.h"

class AdvancedWindow;
class TextureWindowLayer;

/// A state that keeps one window open while it is current. Whatever closes the window switches to the look state, and
/// only `onLeave` removes it.
class CityWindowState : public CityState {
public:
    using CityState::CityState;

    void onLeave() override;

protected:
    /// Served before the frame's own touch blocker.
    static constexpr int kCloseButtonPriority = kFirstTouchPriority + 79;

    /// Puts the window in the middle of the screen, clear of the HUD, and connects its close signal if it is a
    /// `TextureWindowLayer`.
    void showCentred(engine::Node* window);
    /// The same, where the state keeps the window clear of the HUD in its own way.
    void showInMiddle(engine::Node* window);
    /// Wraps the content in a frame and shows that.
    AdvancedWindow* showFramed(engine::Node* content, engine::Node* parent);
    void showFrame(AdvancedWindow* frame, engine::Node* parent);
    /// Moves a shown window clear of the HUD: below the counters, and above the bottom bar where the screen holds it.
    void keepClearOfHud(engine::Node& window);
    /// For a window that the state places and connects itself.
    void holdWindow(engine::Node* window) { window_ = window; }

    /// Null while the state is not current.
    engine::Node* getWindow() const { return window_; }

private:
    engine::Ref<engine::Node> window_;
};
