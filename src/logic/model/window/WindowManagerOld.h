#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "logic/model/ProcessCenter.h"

namespace engine {
class Node;
}

/// What the back key can reach: a window, an alert or a scene's state.
class BackButtonInterface {
public:
    virtual ~BackButtonInterface() = default;
    virtual void keyBackClicked() {}
    /// Whether it is a banner that comes and goes by itself and takes no touch, as another player's find: no window
    /// that a touch would answer, and so nothing that the news on the screen waits for.
    virtual bool passesByItself() const { return false; }
};

/// Knows the open windows and alerts of the older interface, and the windows that wait to open by themselves.
class WindowManagerOld : public ProcessCenter::ServerTimeListener {
public:
    enum AutoShowWindowType : int32_t {
        RARE_DROP = 1,
        NEW_RANK = 2,
        EPIC_DROP = 3,
        GIVE_BLOOD = 4,
        NEW_HALL_LEVEL = 5,
        CTF_CHECK = 6,
        CTF_JOIN = 7,
        RATE_APP = 8,
        SEASONAL_EVENT = 9,
        NEWS = 10,
        SPECIAL_OFFER = 11,
        SPECIAL_EVENT = 13,
    };

    /// The client's manager.
    static WindowManagerOld& current();

    /// The manager does not own what is registered.
    void registerWindow(BackButtonInterface* window);
    void unregisterWindow(BackButtonInterface* window) { std::erase(windows_, window); }
    void registerAlertBox(BackButtonInterface* alert);
    void unregisterAlertBox(BackButtonInterface* alert) { std::erase(alerts_, alert); }
    bool hasOpenWindow() const { return !windows_.empty(); }
    /// In the order in which they opened.
    const std::vector<BackButtonInterface*>& openWindows() const { return windows_; }
    const std::vector<BackButtonInterface*>& openAlerts() const { return alerts_; }
    bool hasOpenAlert() const { return !alerts_.empty(); }
    /// The last alert, or else the last window; null when there is neither.
    BackButtonInterface* topWindow() const {
        return !alerts_.empty() ? alerts_.back() : !windows_.empty() ? windows_.back() : nullptr;
    }
    /// Hands the back key to the last alert, or else to the last window. False when there is neither.
    bool closeCurrentWindow();
    /// Hands the back key to each window in turn, the last first, until one stays: one that closes only by its own
    /// button, or one that goes at the end of the frame.
    void closeOpenWindows();

    /// Adds the window to the root view; `centre` first places it a little below the middle of the screen.
    void showWindow(engine::Node* window, bool centre);
    void showWindowCenterScreen(engine::Node* window);

    /// Set while a popup waits for the player's confirmation. Clearing it lets postponed popups come.
    void setConfirmWindowOpened(bool opened);
    bool getConfirmWindowOpened() const { return confirmWindowOpened_; }

    const std::deque<AutoShowWindowType>& getAutoShowQueue() const { return queue_; }
    void pushAutoShowState(AutoShowWindowType type, bool front);
    void removeAutoShowWindows(AutoShowWindowType type) { std::erase(queue_, type); }
    /// Of two times for one type, the earlier holds.
    void pushAutoShowStateAtTime(AutoShowWindowType type, int64_t serverTimeMs, bool front);
    void pushAutoShowStateDelay(AutoShowWindowType type, int64_t delayMs, bool front);
    /// Drops the windows that wait to open, now or later, and which have opened: they were another account's.
    void forgetWaitingWindows();
    void addAlreadyShow(AutoShowWindowType type) { alreadyShown_.insert(type); }
    bool isAlreadyShowBefore(AutoShowWindowType type) const { return alreadyShown_.contains(type); }

    void onServerTime(int64_t serverTimeMs) override;

private:
    struct DelayShow {
        bool front = false;
        int64_t timeMs = 0;
    };

    std::vector<BackButtonInterface*> windows_;
    std::vector<BackButtonInterface*> alerts_;
    std::deque<AutoShowWindowType> queue_;
    std::map<AutoShowWindowType, DelayShow> delayed_;
    std::set<AutoShowWindowType> alreadyShown_;
    bool confirmWindowOpened_ = false;
};
