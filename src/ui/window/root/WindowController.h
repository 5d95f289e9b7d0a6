#pragma once

#include <map>
#include <memory>

#include "ui/window/root/WindowBuilder.h"

class ViewModel;
class WindowManager;

/// Shows a window for each state on the stack, and lets only the topmost take touches.
class WindowController {
public:
    explicit WindowController(const std::shared_ptr<ViewModel>& viewModel);
    ~WindowController();

    WindowBuilder& getBuilder() { return builder_; }

    void showWindow(const std::shared_ptr<WindowState>& state);
    void hideWindow(const std::shared_ptr<WindowState>& state);

    /// These two act on the whole root view, if there is one.
    void touchDisableHud();
    void touchEnableHud();
    void touchDisableWindows();
    void touchEnableTopWindow();

private:
    std::shared_ptr<WindowManager> windowManager_;
    WindowBuilder builder_;
    std::map<std::shared_ptr<WindowState>, vestra::shared_ptr<engine::Layer>> windows_;
};
