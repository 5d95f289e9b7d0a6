#pragma once

#include <memory>
#include <vector>

#include "engine/base/Signal.h"
#include "logic/model/window/WindowState.h"

/// The stack of open windows. Pushing a state opens its window, and removing the state closes it.
class WindowModel {
public:
    /// Null when no window is open.
    std::shared_ptr<WindowState> getTopState() const;

    void pushState(std::shared_ptr<WindowState> state);
    void pushState(WindowState::Type type);
    /// Closes every window first.
    void replaceState(std::shared_ptr<WindowState> state);
    void replaceState(WindowState::Type type);

    void removeLastState();
    /// Removes the top state if it has that type; states below it are never touched.
    void removeState(WindowState::Type type);
    /// Goes by the state's type, not by its identity.
    void removeState(const std::shared_ptr<WindowState>& state);
    void removeAllStates();

    /// Both are emitted after the stack has changed.
    engine::Signal<std::shared_ptr<WindowState>> stateAddedSignal;
    engine::Signal<std::shared_ptr<WindowState>> stateRemovedSignal;

private:
    std::vector<std::shared_ptr<WindowState>> stack_;
};
