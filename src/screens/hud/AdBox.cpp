/*
 * Keeps the ad button in step with the ad model. The layout's load sets the first state and
 * subscribes to the model's signals, which from then on drive visibility and counter, while a
 * press goes to showAd.
 */
#include "screens/hud/AdBox.h"

#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/ads/AdModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "ui/layout/LayoutHelper.h"

namespace {

AdModel& ads() {
    return *Client::sharedInstance()->getAdModel();
}

}  // namespace

AdBox* AdBox::load() {
    return loadLayout<AdBox>("AdBox");
}

void AdBox::onLayoutLoaded() {
    // The signals report later changes only, so the current state is read once here.
    updateVisibility(ads().isAdAvailable());
    ads().availabilityChanged.connect(this, &AdBox::updateVisibility);
    ads().countChanged.connect(this, &AdBox::updateCounter);
    eventButton_->setSpriteFrame(ContentManager::current().spriteFrame("notice_diamonds.png"));
    eventButton_->pressSignal.connect(this, &AdBox::showAd);
}

void AdBox::showAd() {
    if (!ads().isAdAvailable()) {
        return;
    }
    // An ad can be available while its content is not loaded yet; the player then gets a message
    // instead.
    if (ads().isAdContentLoaded()) {
        ads().showAdWithCaution();
    } else {
        Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(AdModel::kNoAdText, engine::kWhite);
    }
}

void AdBox::updateVisibility(bool available) {
    if (available) {
        displayAvailableAdState();
    } else {
        displayUnavailableAdState();
    }
}

void AdBox::displayAvailableAdState() {
    updateCounter(ads().getAvailableAdCount());
    setVisible(true);
}
