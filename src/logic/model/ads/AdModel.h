#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "logic/core/TextId.h"
#include "logic/platform/ads/AdPlatformController.h"

/// Videos that the player watches for diamonds. The server registers each view, and grants the reward.
class AdModel : public engine::Object {
public:
    /// Shown when no video is ready, and when the server refuses a view.
    static constexpr TextId kNoAdText{42305573};

    AdModel();

    /// Whether the player has views left and has not switched ads off.
    bool isAdAvailable() const { return available_; }
    bool isAdContentLoaded() const { return platform_.isAdContentLoaded(); }
    int getAvailableAdCount() const { return count_; }
    void updateAdDynamicData(int count);
    void updateAvailableAdCount(int count);
    void checkAvailability();

    /// Asks the player first, until an ad has been shown in this run.
    void showAdWithCaution();
    void handleAlertClick(int tag);
    void registerAd();
    /// Plays the view that the server has registered.
    void showAd(const std::string& transactionId);
    void setUserId(const std::string& userId) { platform_.setUserId(userId); }

    bool isAdEnableInSettings() const { return enabled_; }
    void switchAdEnableInSettings();

    engine::Signal<bool> availabilityChanged;
    engine::Signal<int> countChanged;

private:
    void startAdShowing();
    void completeAdShowing();
    void closeAd();

    AdPlatformController platform_;
    bool available_ = false;
    int count_ = 0;
    bool enabled_;
    bool isAlertShowed_ = false;
};
