/*
 * Decides whether the player may watch an ad, and reports each showing to analytics. The number of
 * views left and the stored setting combine into one availability flag, and the signals fire only
 * on a real change. A view starts in `showAdWithCaution`, passes the alert if need be, and is
 * registered by a command; `showAd` then plays it under a transaction id.
 */
#include "logic/model/ads/AdModel.h"

#include "engine/platform/UserDefaults.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/command/AccountCommands.h"
#include "logic/ports/Alerts.h"

using engine::UserDefaults;

namespace {

constexpr const char* kEnabledKey = "isAdEnableInSettings";
constexpr int kWatchTag = 1;
constexpr int kRewardDiamonds = 5;

std::shared_ptr<UpsightEvent> advertEvent(const char* name) {
    return std::make_shared<UpsightEvent>()->setName(name)->setSt2("advert");
}

}  // namespace

AdModel::AdModel() : enabled_(UserDefaults::instance().getBool(kEnabledKey, true)) {
    platform_.showingStarted.connect(this, &AdModel::startAdShowing);
    platform_.showingCompleted.connect(this, &AdModel::completeAdShowing);
    platform_.closed.connect(this, &AdModel::closeAd);
}

void AdModel::updateAdDynamicData(int count) {
    updateAvailableAdCount(count);
    checkAvailability();
}

void AdModel::updateAvailableAdCount(int count) {
    count = std::max(count, 0);
    // The new count is stored before the signal goes out, so a listener that reads the model sees
    // it. Going from 1 to 0 emits the count first and the lost availability second.
    if (std::exchange(count_, count) != count) {
        countChanged.emit(count);
        checkAvailability();
    }
}

void AdModel::checkAvailability() {
    const bool available = enabled_ && count_ > 0;
    if (std::exchange(available_, available) != available) {
        availabilityChanged.emit(available);
    }
}

void AdModel::showAdWithCaution() {
    if (isAlertShowed_) {
        registerAd();
    } else {
        Alerts::get().showAlertDefault(AlertPreset::WatchAd, {this, &AdModel::handleAlertClick}, kWatchTag,
                                       kRewardDiamonds);
    }
}

void AdModel::handleAlertClick(int tag) {
    if (tag == kWatchTag) {
        registerAd();
    }
}

void AdModel::registerAd() {
    // The player may answer the alert much later, so both conditions are tested here and not when
    // the alert opens.
    if (isAdAvailable() && isAdContentLoaded()) {
        gameCommand::RegisterAdCommand::createRegisterAdCommand()->execute(false);
    }
}

void AdModel::showAd(const std::string& transactionId) {
    platform_.showAd(transactionId);
    isAlertShowed_ = true;
    // Takes the view off locally without waiting for the video to end; the next count passed in
    // replaces this one.
    updateAvailableAdCount(count_ - 1);
}

void AdModel::switchAdEnableInSettings() {
    enabled_ = !enabled_;
    UserDefaults::instance().setBool(kEnabledKey, enabled_);
    UserDefaults::instance().flush();
    checkAvailability();
}

void AdModel::startAdShowing() {
    advertEvent("start")->addData("count", std::to_string(count_))->sendEvent();
}

void AdModel::completeAdShowing() {
    advertEvent("finish")->sendEvent();
}

void AdModel::closeAd() {
    advertEvent("close")->sendEvent();
}
