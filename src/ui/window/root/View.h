#pragma once

#include <memory>

class ViewModel;
class WindowController;

/// Keeps the controller that puts windows on the screen.
class View {
public:
    /// Builds the `ViewModel` and the `View` and hands them to the `Game`. Windows register after this.
    static void install();

    explicit View(std::shared_ptr<ViewModel> viewModel);

    const std::shared_ptr<WindowController>& getWindowController() const { return windowController_; }

private:
    std::shared_ptr<ViewModel> viewModel_;
    std::shared_ptr<WindowController> windowController_;
};
