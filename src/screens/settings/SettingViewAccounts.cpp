/*
 * Dresses the social account buttons and signs the player in or out. A press travels from
 * onAccountPress, as a boxed provider, through the callback that openWindow has set, to
 * loginGooglePlay. There the connection is asked for afresh, and the answer decides between the
 * offer window and signing out.
 */
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/social/AchievementsPlatform.h"
#include "logic/platform/social/Facebook.h"
#include "logic/platform/social/VKConnector.h"
#include "logic/rules/LocString.h"
#include "screens/settings/SettingView.h"
#include "screens/social/SocialOfferView.h"
#include "ui/widget/Fonts.h"

namespace {

constexpr TextId kSignOutText{1413041};
constexpr TextId kFacebookSignedOutText{43692107};
constexpr int kStoreAmazon = 2;

struct Network {
    TextId title;
    const char* icon;
};

// Needs a row for each provider in accountButtons_: the lookups use at, which throws for a missing
// key.
const std::map<go::AuthProvider, Network> kNetworks{
    {go::AP_GPLUS, {40173052, "icon_g+.png"}},
    {go::AP_OK, {40146723, "icon_od.png"}},
    {go::AP_VK_SDK, {40146720, "icon_vk.png"}},
    {go::AP_FB, {40146717, "icon_fb.png"}},
};

// AP_OK has no test here and so counts as not connected: its button keeps its network title, and a
// press leads to the offer window.
bool isConnected(go::AuthProvider provider) {
    return (provider == go::AP_GPLUS && AchievementsPlatform::isSignedIn()) ||
           (provider == go::AP_VK_SDK && VKConnector::getInstance()->isConnected()) ||
           (provider == go::AP_FB && FB::Facebook::getInstance()->isLogined());
}

}  // namespace

void SettingView::initAccounts() {
    for (const auto& [provider, button] : accountButtons_) {
        engine::Sprite* icon = ContentManager::current().sprite(kNetworks.at(provider).icon);
        icon->setAnchor({0, 0.5f});
        icon->setPosition({scaled(7), button->contentSize().height / 2 + scaled(1)});
        icon->setScale(0.9f);
        button->addChild(icon);
        button->setTouchPriority(kPagePriority);
        button->setTitleFont(fonts::kBodyShadow);
        button->setTitleAnchor({0.35f, 0.35f});
        showAccount(provider, isConnected(provider));
    }
    const int store = ApplicationMetrics::getStoreType();
    // The AP_GPLUS button shows in the Google Play store alone, the AP_OK button everywhere but in
    // store 2. The other two keep the visibility that the layout gave them.
    accountButtons_[go::AP_GPLUS]->setVisible(store == ApplicationMetrics::kStoreGooglePlay);
    accountButtons_[go::AP_OK]->setVisible(store != kStoreAmazon);
}

void SettingView::showAccount(go::AuthProvider provider, bool connected) {
    engine::Button& button = *accountButtons_.at(provider);
    // The colour tells what a press will do, hence the negation: not connected gives green with
    // the network's title, connected gives red with the sign-out text.
    buttonOn(button, !connected);
    button.setTitle(locString(connected ? kSignOutText : kNetworks.at(provider).title));
}

void SettingView::onAccountPress(go::AuthProvider provider) {
    socialLoginCallback_.invoke(engine::box<int>(provider));
}

void SettingView::loginGooglePlay(engine::Object* sender) {
    const auto provider = static_cast<go::AuthProvider>(engine::unbox<int>(sender));
    if (!isConnected(provider)) {
        // Signing in goes on in the offer window, so the settings close behind it.
        SocialOfferView::openWindow(provider);
        onCloseWindow();
    } else if (provider == go::AP_GPLUS) {
        AchievementsPlatform::signOut();
    } else if (provider == go::AP_VK_SDK) {
        VKConnector::getInstance()->disconnect();
        // The button does not follow the connection by itself, so it is redrawn after the
        // disconnect.
        showAccount(provider, false);
    } else {
        // Only AP_FB gets this far, since AP_OK is never reported as connected.
        FB::Facebook::getInstance()->logout();
        Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(kFacebookSignedOutText, engine::kWhite);
        showAccount(provider, false);
    }
}
