#pragma once

#include <memory>

#include "engine/base/Signal.h"

class ContextMenuState;
class Model;
class WindowState;

/// Relays the signals of the window stack and of the building context menu to the view side.
class WindowManager {
    using WindowSignal = engine::Signal<std::shared_ptr<WindowState>>;
    using MenuSignal = engine::Signal<std::shared_ptr<ContextMenuState>>;

public:
    explicit WindowManager(std::shared_ptr<Model> model);
    ~WindowManager();

    /// Null when no window is open.
    std::shared_ptr<WindowState> getTopWindowState() const;

    WindowSignal windowStateAddedSignal;
    WindowSignal windowStateRemovedSignal;
    MenuSignal contextMenuShowSignal;
    MenuSignal contextMenuHideSignal;

private:
    std::shared_ptr<Model> model_;
};
