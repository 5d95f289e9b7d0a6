/*
 * Runs the social sign-in as a chain of city states: choosing a network, signing in with it, and
 * choosing between two kingdoms. A state hands its data to the next one through `init` and only
 * then calls `setState`, because `onIn` builds its view from the stored fields. Each view reports
 * back through callbacks, which either move the chain on or end it.
 */
#include "screens/social/SocialStates.h"

#include "engine/control/Button.h"
#include "logic/platform/social/Facebook.h"
#include "logic/platform/social/VKConnector.h"
#include "screens/city/CityView.h"
#include "screens/social/LoginView.h"
#include "screens/social/SocialAccountSwitch.h"
#include "screens/social/SocialOfferView.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

void CityStateLogin::onIn() {
    LoginView* view = LoginView::load();
    view->setSocialCallback({this, &CityStateLogin::onSocialCallback});
    AdvancedWindow* frame = AdvancedWindow::createWindow(view, kWindowTouchPriority);
    frame->getCloseButton()->setVisible(false);
    frame->setAnchor({0.5f, 0.5f});
    showCentred(frame);
}

void CityStateLogin::onLeave() {
    CityWindowState::onLeave();
    TutorialLayer::sharedController()->continueTutorial();
}

void CityStateLogin::onSocialCallback(engine::Object* sender) {
    // The sender is a boxed provider number when a network was picked. Anything else, null
    // included, means that the player is done, and the state ends.
    const auto* choice = dynamic_cast<engine::Boxed<int>*>(sender);
    if (!choice) {
        offInfo();
        return;
    }
    // Whoever is signed in already gets to choose the account again.
    switch (choice->value()) {
    case go::AP_FB:
        if (FB::Facebook::getInstance()->isLogined()) {
            FB::Facebook::getInstance()->logout();
        }
        break;
    case go::AP_VK_SDK:
        if (VKConnector::getInstance()->isConnected()) {
            VKConnector::getInstance()->disconnect();
        }
        break;
    // There is no session to end here for this network, so it goes straight to the offer.
    case go::AP_OK:
        break;
    // Other providers are ignored and the login window stays open.
    default:
        return;
    }
    // The `true` makes the offer start signing in as soon as it is shown, so the player need not
    // press a second button.
    cityView_->getStateSocialOffer()->init(static_cast<go::AuthProvider>(choice->value()), loadingScreen::LOOK, true);
    cityView_->setState(CityStateId::SocialOffer);
}

// Only stores the values; nothing is shown until `onIn`.
void CityStateSocialOffer::init(go::AuthProvider provider, loadingScreen::NextSceneState next, bool autoLogin) {
    provider_ = provider;
    next_ = next;
    autoLogin_ = autoLogin;
}

void CityStateSocialOffer::onIn() {
    SocialOfferView* view = SocialOfferView::Load(provider_);
    view->setCloseCallback({this, &CityStateSocialOffer::onClose});
    view->setSwitchAccountCallback({this, &CityStateSocialOffer::onSwitchAccount});

    AdvancedWindow* frame = AdvancedWindow::createWindow(view, kWindowTouchPriority);
    frame->getCloseButton()->addHandler(this, &CityStateSocialOffer::onClose);
    frame->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    frame->setBackgroundTexture("blue_texture_for_window.png", AdvancedWindow::FILL_UNCHANGED);
    frame->setAnchor({0.5f, 0.5f});
    showCentred(frame);

    if (autoLogin_) {
        view->onLoginButtonPress();
    }
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateSocialOffer);
    TutorialLayer::sharedController()->playTutorial();
}

void CityStateSocialOffer::onLeave() {
    CityWindowState::onLeave();
    // Reset so that a later entry without `init` neither starts a sign-in by itself nor closes
    // into an old destination. It would still show the last provider.
    autoLogin_ = false;
    next_ = loadingScreen::LOOK;
}

void CityStateSocialOffer::onClose() {
    LoadingView::switchState(next_);
}

void CityStateSocialOffer::onSwitchAccount(engine::Object* sender) {
    // The sender must be the offer view: the cast is to a reference, so an object of another type
    // throws `std::bad_cast`.
    const auto& view = dynamic_cast<SocialOfferView&>(*sender);
    cityView_->getStateSocialSwitch()->init(view.getRemoteSud(), view.getProvider(), view.getSocialUserId());
    cityView_->setState(CityStateId::SocialSwitch);
}

void CityStateSocialSwitch::init(const cm::ShortUserData& remoteAccount, go::AuthProvider provider,
                                 const std::string& socialId) {
    remoteAccount_ = remoteAccount;
    provider_ = provider;
    socialId_ = socialId;
}

void CityStateSocialSwitch::onIn() {
    SocialAccountSwitch* view = SocialAccountSwitch::Load();
    view->setCloseCallback({this, &CityState::offInfo});
    // The cards are filled before the frame is made. `createFrame` is called with its default, so
    // the frame's close button cancels the sign-in instead of only closing.
    view->setAccounts(remoteAccount_, provider_, socialId_);
    AdvancedWindow* frame = view->createFrame();
    holdWindow(frame);
    cityView_->addChild(frame);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateSocialSwitch);
    TutorialLayer::sharedController()->playTutorial();
}
