/*
 * Lets the player choose between the kingdom on this device and the one tied to a social account.
 * Each card sends its own login command, and onLoginAs, listening on the router, picks up the
 * reply. The handler only records what is to happen; update then starts a new login if needed and
 * closes the window. createFrame wraps the view for display, and setAccounts has to fill the cards
 * before the player can choose.
 */
#include "screens/social/SocialAccountSwitch.h"

#include <limits>

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/net/ServerMonitor.h"
#include "logic/platform/Settings.h"
#include "logic/platform/social/AchievementsPlatform.h"
#include "logic/platform/social/Facebook.h"
#include "logic/platform/social/VKConnector.h"
#include "screens/social/SocialAccountSelectView.h"
#include "screens/social/SocialWindows.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kCancelledText{33113423};
constexpr engine::Rgba kDimming{0, 0, 0, 150};

// Both VK providers share one connector. A provider not listed here needs no action and is passed
// over.
void signOut(go::AuthProvider provider) {
    if (provider == go::AP_VK || provider == go::AP_VK_SDK) {
        VKConnector::getInstance()->disconnect();
    } else if (provider == go::AP_FB) {
        FB::Facebook::getInstance()->logout();
    } else if (provider == go::AP_GPLUS) {
        AchievementsPlatform::signOut();
    }
}

cm::ShortUserData localAccount() {
    Client* client = Client::sharedInstance();
    cm::ShortUserData account;
    // Without a hall the level is left unset, and the rank and name are still filled in.
    if (const Building* hall = client->getCurCity()->getHall()) {
        account.set_thlevel(hall->getLevel());
    }
    account.set_rank(static_cast<int32_t>(client->getUser().rank()));
    account.set_nickname(client->getUser().nickname());
    return account;
}

}  // namespace

SocialAccountSwitch* SocialAccountSwitch::Load() {
    return loadLayout<SocialAccountSwitch>("SocialAccountSwitch");
}

void SocialAccountSwitch::openWindow(const cm::ShortUserData& remoteUser, go::AuthProvider provider,
                                     const std::string& socialUserId) {
    SocialAccountSwitch* view = Load();
    AdvancedWindow* window = view->createFrame();
    view->setCloseCallback({window, [window] { window->removeFromParent(); }});
    view->setAccounts(remoteUser, provider, socialUserId);
    WindowManagerOld::current().showWindowCenterScreen(window);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateSocialSwitch);
    TutorialLayer::sharedController()->playTutorial();
}

void SocialAccountSwitch::bind(engine::Binder& layout) {
    layout.member("localSelect", localSelect_);
    layout.member("remoteSelect", remoteSelect_);
}

void SocialAccountSwitch::onLayoutLoaded() {
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::LoginAs, &SocialAccountSwitch::onLoginAs);
    scheduleUpdate();

    // The loop holds its own reference to each card, which keeps the card alive between leaving
    // its old parent and entering the frame.
    for (const engine::Ref<SocialAccountSelectView> card : {localSelect_, remoteSelect_}) {
        card->removeFromParent(false);
        AdvancedWindow* frame = AdvancedWindow::createWindow(card, std::numeric_limits<int>::max());
        frame->getCloseButton()->setVisible(false);
        frame->setAnchor({0.5f, 0.5f});
        // The frame takes over the card's place before the card is reset to the origin; in the
        // other order that place would be lost.
        frame->setPosition(card->position());
        card->setPosition({});
        addChild(frame);
    }
}

AdvancedWindow* SocialAccountSwitch::createFrame(CloseButton closeButton) {
    const engine::Size screen = engine::Director::instance().visibleSize();
    auto* dimming = engine::create<engine::ColorLayer>(kDimming, screen);
    // With the anchor respected, setting the position to the middle of the screen can centre the
    // view.
    setIgnoresAnchor(false);
    setPosition(screen.center());
    dimming->addChild(this);

    AdvancedWindow* frame = AdvancedWindow::createWindow(dimming, kWindowTouchPriority);
    // The argument decides what the close button means: Cancels also signs out of the network and
    // shows a message, while the other choice only closes.
    frame->getCloseButton()->addHandler(
        this, closeButton == CloseButton::Cancels ? &SocialAccountSwitch::onCancel : &SocialAccountSwitch::onClose);
    frame->getCloseButton()->setTouchPriority(kSocialButtonPriority);
    frame->setBackgroundTexture("", AdvancedWindow::FILL_NO_BORDER);
    frame->setAnchor({0.5f, 0.5f});
    // The dimming layer is then shifted by half of the extra height: a frame of 660 on a screen of
    // 640 gives y = 10.
    frame->setPosition(screen.center());
    // A frame is a little higher than its content.
    dimming->setPositionY((frame->contentSize().height - screen.height) / 2);
    return frame;
}

void SocialAccountSwitch::setAccounts(const cm::ShortUserData& remoteUser, go::AuthProvider provider,
                                      const std::string& socialUserId) {
    // Kept for onCancel, which signs out of this provider.
    provider_ = provider;
    localSelect_->setParams(localAccount(), provider, socialUserId, go::WTD_KEEP_CURRENT);
    remoteSelect_->setParams(remoteUser, provider, socialUserId, go::WTD_KEEP_REMOTE);
}

void SocialAccountSwitch::onLoginAs(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::LoginAs_out>();
    // adoptCredentials stands last so that it runs only for a successful reply of the right type
    // with a positive request number. If any test fails, the window stays open and the player can
    // choose again.
    if (!reply || envelope.requestNumber <= 0 || reply->code() != cm::OK || !adoptCredentials(*reply)) {
        return;
    }
    Settings* settings = Settings::sharedInstance();
    if (reply->indata().todo() == go::WTD_KEEP_CURRENT) {
        settings->setUserAuthorizedFacebook(true);
        closePending_ = true;
    } else if (reply->indata().todo() == go::WTD_KEEP_REMOTE) {
        // When the reply carries no user id, the settings get kCurrentUser in its place.
        settings->setUserAuthorizedFacebook(true, reply->has_userid() ? reply->userid() : Settings::kCurrentUser);
        reloginPending_ = true;
    }
}

// Acts on the flags set by onLoginAs, clearing each as it is read so that it takes effect once.
void SocialAccountSwitch::update(float) {
    const bool relogin = std::exchange(reloginPending_, false);
    if (relogin) {
        Router* router = Router::sharedInstance();
        // The view stops listening and the monitor is deactivated before the hard login begins.
        router->removeListener(this);
        router->getServerMonitor()->disactivate();
        router->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
    }
    // The exchange stands first so that closePending_ is cleared even when a new login alone would
    // close the window. The callback runs once even if both flags were set.
    if (std::exchange(closePending_, false) || relogin) {
        closeCallback_.invoke(this);
    }
}

void SocialAccountSwitch::onCancel() {
    signOut(provider_);
    Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(kCancelledText, engine::kWhite);
    onClose();
}

void SocialAccountSwitch::onClose() {
    // The callback may remove the view, which has to survive until this call returns.
    keepUntilFrameEnd();
    closeCallback_.invoke(this);
}
