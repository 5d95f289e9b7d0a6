#pragma once

#include <memory>
#include <string>

class Model;
class WindowModel;
class WindowState;

/// Logs and reports each window that is opened or closed, for as long as it lives.
class WindowModelTracker {
public:
    explicit WindowModelTracker(std::shared_ptr<WindowModel> windowModel);
    WindowModelTracker(const WindowModelTracker&) = delete;
    WindowModelTracker& operator=(const WindowModelTracker&) = delete;
    ~WindowModelTracker();

private:
    void trackAddWindowState(const std::shared_ptr<WindowState>& state);
    void trackRemoveWindowState(const std::shared_ptr<WindowState>& state);

    std::shared_ptr<WindowModel> windowModel_;
};

/// Holds the trackers over a model. The game creates none, so window events are off.
class EventTracker {
public:
    explicit EventTracker(std::shared_ptr<Model> model);

    void createTrackers();

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<WindowModelTracker> windowModelTracker_;
};
