#pragma once

/// A window that finishes its own frame once the `WindowController` has placed it on the screen, where it stands over
/// the windows opened before it.
class PlacedWindow {
public:
    virtual ~PlacedWindow() = default;

    virtual void windowPlaced() = 0;
};
