#pragma once

#include <string>

#include "engine/base/Signal.h"

/// The ad platform on the Java side, which loads and plays the videos.
class AdPlatformController {
public:
    /// The one that the Java side's callbacks reach, or null.
    static AdPlatformController* current() { return current_; }

    AdPlatformController() { current_ = this; }
    AdPlatformController(const AdPlatformController&) = delete;
    AdPlatformController& operator=(const AdPlatformController&) = delete;
    ~AdPlatformController() { current_ = nullptr; }

    void setUserId(const std::string& userId);
    bool isAdContentLoaded() const;
    void showAd(const std::string& transactionId);

    engine::Signal<> showingStarted;
    engine::Signal<> showingCompleted;
    engine::Signal<> closed;

private:
    static inline AdPlatformController* current_ = nullptr;
};
