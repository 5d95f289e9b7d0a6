/*
 * Passes the back button to the newest alert or window, puts windows into the root view, and
 * queues windows that are to appear by themselves. Timed requests wait in `delayed_` until
 * `onServerTime` moves them to `queue_`.
 */
#include "logic/model/window/WindowManagerOld.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/window/MainView.h"
#include "logic/model/window/RootView.h"

namespace {

constexpr int64_t kDelayCheckMs = 1000;
constexpr float kDropBelowCentre = 20;
/// That of the scenes' screen-centre nodes, which hold the windows of the newer layer: a window shown later is drawn
/// over them.
constexpr int kWindowZOrder = 10;

template <class List, class Value>
bool holds(const List& list, const Value& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

WindowManagerOld& WindowManagerOld::current() {
    return *Client::sharedInstance()->getWindowManagerOld();
}

void WindowManagerOld::registerWindow(BackButtonInterface* window) {
    if (!holds(windows_, window)) {
        windows_.push_back(window);
    }
}

void WindowManagerOld::registerAlertBox(BackButtonInterface* alert) {
    if (!holds(alerts_, alert)) {
        alerts_.push_back(alert);
    }
}

// True means that something received the click, not that it closed.
bool WindowManagerOld::closeCurrentWindow() {
    const auto& open = hasOpenAlert() ? alerts_ : windows_;
    if (open.empty()) {
        return false;
    }
    open.back()->keyBackClicked();
    return true;
}

void WindowManagerOld::closeOpenWindows() {
    // Closing one window may close others, so the list is read anew each time.
    for (size_t left = windows_.size(); left > 0 && !windows_.empty(); --left) {
        BackButtonInterface* last = windows_.back();
        last->keyBackClicked();
        // A window still on top after its back click has not closed, so the rest stay open too.
        // The count in `left` also ends the loop if closing windows keeps opening new ones.
        if (!windows_.empty() && windows_.back() == last) {
            return;
        }
    }
}

void WindowManagerOld::showWindow(engine::Node* window, bool centre) {
    if (centre) {
        // With the anchor at the bottom (y = 0) and a height of 400, the drop is 400 / 2 + 20 =
        // 220, which puts the window's middle 20 below the screen's centre.
        const float drop = (1 - window->anchor().y) * window->contentSize().height / 2 + kDropBelowCentre;
        window->setPosition(engine::Director::instance().visibleSize().center() - engine::Point{0, drop});
    }
    // Without a root view the window gets its position but no parent.
    if (engine::Node* root = MainView::sharedInstance()->getRootView()) {
        root->addChild(window, kWindowZOrder);
        // As the framework's windows are: clear of what the scene shows around it.
        if (RootView* scene = RootView::current()) {
            scene->placeWindow(*window);
        }
    }
}

void WindowManagerOld::showWindowCenterScreen(engine::Node* window) {
    window->setPosition(engine::Director::instance().visibleSize().center());
    // Centring is off here, or `showWindow` would replace the position just set.
    showWindow(window, false);
}

void WindowManagerOld::setConfirmWindowOpened(bool opened) {
    // Stored before the informer runs, so its listeners already see the window as closed.
    confirmWindowOpened_ = opened;
    if (!opened) {
        Client::sharedInstance()->getCurCity()->getInformer()->onCurrentUserUpdate();
    }
}

// A type already queued keeps its place, even if it is now requested for the front.
void WindowManagerOld::pushAutoShowState(AutoShowWindowType type, bool front) {
    if (!holds(queue_, type)) {
        queue_.insert(front ? queue_.begin() : queue_.end(), type);
    }
}

void WindowManagerOld::pushAutoShowStateAtTime(AutoShowWindowType type, int64_t serverTimeMs, bool front) {
    // Only an earlier time replaces a waiting entry, and brings its own `front` with it. With 5000
    // waiting, 3000 takes over while 5000 or 8000 is ignored.
    if (const auto entry = delayed_.find(type); entry == delayed_.end() || entry->second.timeMs > serverTimeMs) {
        delayed_[type] = {front, serverTimeMs};
        Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kDelayCheckMs);
    }
}

void WindowManagerOld::pushAutoShowStateDelay(AutoShowWindowType type, int64_t delayMs, bool front) {
    // A plain sum could overflow with a huge delay, and a time wrapped into the past would be due
    // at once.
    pushAutoShowStateAtTime(type, saturatedSum(ProcessCenter::now(), delayMs), front);
}

void WindowManagerOld::forgetWaitingWindows() {
    queue_.clear();
    delayed_.clear();
    alreadyShown_.clear();
}

// Moves at most one entry per call, the first due one in the order of `delayed_` rather than the
// one due longest. If two are due, the second waits for the next call.
void WindowManagerOld::onServerTime(int64_t serverTimeMs) {
    const auto due = std::find_if(delayed_.begin(), delayed_.end(),
                                  [&](const auto& entry) { return entry.second.timeMs <= serverTimeMs; });
    if (due != delayed_.end()) {
        pushAutoShowState(due->first, due->second.front);
        // Erased last, because the push still reads from the entry.
        delayed_.erase(due);
    }
}
