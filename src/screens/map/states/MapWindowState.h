#pragma once

#include "screens/map/MapState.h"
#include "ui/widget/Metrics.h"

class AdvancedWindow;

/// A map state that keeps one window open while it is current. Whatever closes the window makes the look state current,
/// and only `onLeave` takes the window away.
class MapWindowState : public MapState {
public:
    using MapState::MapState;

    void onLeave() override;

protected:
    /// Served before the frame's own touch blocker.
    static constexpr int kCloseButtonPriority = kFirstTouchPriority + 79;

    /// Wraps the content in a frame whose close button returns to the look state, and adds the frame to `parent`.
    AdvancedWindow* showFramed(engine::Node* content, engine::Node* parent);
    /// Moves a shown window clear of the HUD: below the counters, and above the buttons along the foot of the screen
    /// where the screen holds it.
    void keepClearOfHud(engine::Node& window);
    /// For a window that the state places and connects itself.
    void holdWindow(engine::Node* window) { window_ = window; }

    /// Null while the state is not current.
    engine::Node* getWindow() const { return window_; }

private:
    engine::Ref<engine::Node> window_;
};
