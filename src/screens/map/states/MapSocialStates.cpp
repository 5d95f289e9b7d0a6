/*
 * Opens the social login offer, the account switch and the nickname window on the map, each while
 * its state is current. A caller runs init before making a state current, because onIn builds the
 * window from the stored values. The offer can lead on to the account switch, which gets its
 * remote account from the offer's view. Each onIn leaves its window with MapWindowState, whose
 * onLeave removes it, and then tells the tutorial which step is on.
 */
#include "screens/map/states/MapSocialStates.h"

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "screens/map/MapView.h"
#include "screens/nickname/NickChangeView.h"
#include "screens/social/SocialAccountSwitch.h"
#include "screens/social/SocialOfferView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

void MapStateSocialOffer::init(go::AuthProvider provider, loadingScreen::NextSceneState next, bool autoLogin) {
    provider_ = provider;
    next_ = next;
    autoLogin_ = autoLogin;
}

void MapStateSocialOffer::onIn() {
    SocialOfferView* view = SocialOfferView::Load(provider_);
    view->setCloseCallback({this, &MapState::offInfo});
    view->setSwitchAccountCallback({this, &MapStateSocialOffer::onSwitchAccount});
    AdvancedWindow* frame = showFramed(view, mapView->getNodeScreenCenter());
    frame->setBackgroundTexture("blue_texture_for_window.png", AdvancedWindow::FILL_UNCHANGED);
    frame->setIgnoresAnchor(false);
    frame->setAnchor({0.5f, 0.5f});
    // The login is pressed only after the window is framed and its callbacks are connected, so
    // that a quick outcome finds both in place.
    if (autoLogin_) {
        view->onLoginButtonPress();
    }
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateSocialOffer);
    TutorialLayer::sharedController()->playTutorial();
}

void MapStateSocialOffer::onLeave() {
    MapWindowState::onLeave();
    // Back to the defaults, so that a later visit without init does not log in by itself.
    autoLogin_ = false;
    next_ = loadingScreen::LOOK;
}

void MapStateSocialOffer::onSwitchAccount(engine::Object* sender) {
    const auto* view = dynamic_cast<SocialOfferView*>(sender);
    auto* next = mapView->getState<MapStateSocialSwitch>(MapStateId::SocialSwitch);
    if (!view || !next) {
        return;
    }
    // Filled before setState, because leaving this state removes the view that these values come
    // from and sets next_ back to LOOK.
    next->init(view->getRemoteSud(), view->getProvider(), view->getSocialUserId(), next_);
    mapView->setState(*next);
}

void MapStateSocialSwitch::init(const cm::ShortUserData& remoteUser, go::AuthProvider provider,
                                const std::string& socialId, loadingScreen::NextSceneState next) {
    remoteUser_ = remoteUser;
    provider_ = provider;
    socialId_ = socialId;
    next_ = next;
}

void MapStateSocialSwitch::onIn() {
    SocialAccountSwitch* view = SocialAccountSwitch::Load();
    view->setCloseCallback({this, &MapState::offInfo});
    view->setAccounts(remoteUser_, provider_, socialId_);
    AdvancedWindow* frame = view->createFrame(SocialAccountSwitch::CloseButton::Closes);
    // This frame does not come from showFramed, so it has to be held here for onLeave to remove
    // it.
    holdWindow(frame);
    mapView->addChild(frame);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateSocialSwitch);
    TutorialLayer::sharedController()->playTutorial();
}

void MapStateSocialSwitch::onLeave() {
    MapWindowState::onLeave();
    next_ = loadingScreen::LOOK;
}

void MapStateNickChange::onIn() {
    NickChangeView* view = NickChangeView::LOAD();
    view->setCloseCallback({this, &MapState::offInfo});
    view->setShopCallback({this, &MapStateNickChange::toShop});
    view->getNickTextinput()->setText(nickName_);

    AdvancedWindow* window = view->getInfoWindow();
    window->setIgnoresAnchor(false);
    window->setAnchor({0.5f, 0.5f});
    mapView->getNodeScreenCenter()->addChild(window);
    holdWindow(window);

    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateNickChange, view);
    TutorialLayer::sharedController()->playTutorial();
}

void MapStateNickChange::toShop() {
    // Leaves the state first, which takes the nickname window away before the map handles the shop
    // click.
    offInfo();
    mapView->onShopResClick(nullptr);
}
