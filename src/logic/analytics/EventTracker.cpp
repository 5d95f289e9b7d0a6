/*
 * Listens to a window model and writes a log line and an analytics event for each window state
 * added or removed. The outer class holds the model and the tracker; the tracker connects itself
 * in its constructor and disconnects in its destructor.
 */
#include "logic/analytics/EventTracker.h"

#include "logic/analytics/GameAnalyticsAdapter.h"
#include "logic/core/Logger.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"

namespace {

void logWindowStateEvent(const char* action, const WindowState& state) {
    const std::string id = state.getId() ? " with id = " + std::to_string(state.getId()) : "";
    LOG_INFO("%s window \"%s\"%s", action, state.getTypeString().c_str(), id.c_str());
}

void trackWindowStateEvent(const char* action, const WindowState& state) {
    const std::vector<std::string> path{"window", action, state.getTypeString()};
    // An id of 0 means the window has none, so the event goes out without a value rather than with
    // 0.
    if (state.getId()) {
        trackEvent(path, static_cast<double>(state.getId()));
    } else {
        trackEvent(path);
    }
}

}  // namespace

WindowModelTracker::WindowModelTracker(std::shared_ptr<WindowModel> windowModel)
    : windowModel_(std::move(windowModel)) {
    windowModel_->stateAddedSignal.connect(this, &WindowModelTracker::trackAddWindowState);
    windowModel_->stateRemovedSignal.connect(this, &WindowModelTracker::trackRemoveWindowState);
}

WindowModelTracker::~WindowModelTracker() {
    // The signals were given a bare `this`, so they must drop it before the object goes away;
    // otherwise the next window would call into a dead tracker.
    windowModel_->stateAddedSignal.disconnectAll(this);
    windowModel_->stateRemovedSignal.disconnectAll(this);
}

void WindowModelTracker::trackAddWindowState(const std::shared_ptr<WindowState>& state) {
    logWindowStateEvent("Open", *state);
    trackWindowStateEvent("open", *state);
}

void WindowModelTracker::trackRemoveWindowState(const std::shared_ptr<WindowState>& state) {
    logWindowStateEvent("Close", *state);
    trackWindowStateEvent("close", *state);
}

EventTracker::EventTracker(std::shared_ptr<Model> model) : model_(std::move(model)) {
    createTrackers();
}

void EventTracker::createTrackers() {
    // Calling this again replaces the tracker. The new one connects before the old one is
    // destroyed and disconnects itself.
    windowModelTracker_ = std::make_shared<WindowModelTracker>(model_->getWindowModel());
}
