/*
 * Carries a sign-in with one social network from the button press to the server's answer. The
 * strategy made for the provider reports to `onLoginnedToSocial`, which parks a `LoginAs` command
 * for the next `update` to send. The router brings the reply to `onLoginAs`. The first request
 * only asks who owns the account; if nobody or the player does, a second one with
 * `WTD_KEEP_CURRENT` binds it, and otherwise the switch-account callback takes over. The view runs
 * in its own window or inside a city state, and the two callbacks decide what closing and
 * switching mean there.
 */
#include "screens/social/SocialOfferView.h"

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/analytics/AmazonManager.h"
#include "logic/command/AccountCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "screens/social/SocialAccountSwitch.h"
#include "screens/social/SocialStrategyOAuth.h"
#include "screens/social/SocialWindows.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kHeaderText{40146743};
constexpr TextId kFirstDescriptionText{40146726};
constexpr TextId kSecondDescriptionText{40146729};

std::string withName(TextId text, const std::string& name) {
    int count = 0;
    return StringUtils::replace(locString(text), "%s", name, count, 1);
}

// `SocialStrategyOAuth` is constructed with `AP_BASE`, for which it has no sign-in address, so it
// needs `setProvider` before `Login`. A provider without a case gives nullptr, which `setStrategy`
// accepts.
SocialStrategy* createStrategy(go::AuthProvider provider) {
    switch (provider) {
    case go::AP_VK:
    case go::AP_OK: {
        auto* strategy = engine::create<SocialStrategyOAuth>();
        strategy->setProvider(provider);
        return strategy;
    }
    case go::AP_FB:
        return engine::create<SocialStrategyFB>();
    case go::AP_GPLUS:
        return engine::create<SocialStrategyGP>();
    case go::AP_VK_SDK:
        return engine::create<SocialStrategyVK>();
    default:
        return nullptr;
    }
}

void sentAPA(go::AuthProvider provider, const std::string& socialUserId) {
    // Both VK providers report the same source. A provider outside the table is sent as a question
    // mark and its enum name, so it can still be told apart.
    static const std::map<go::AuthProvider, std::string> kSources{
        {go::AP_VK, "VK"}, {go::AP_VK_SDK, "VK"},     {go::AP_OK, "OK"},
        {go::AP_FB, "FB"}, {go::AP_GPLUS, "Android"}, {go::AP_MMIR, "MM"},
    };
    AmazonManager::sharedInstance()->sendConnectToSocial(
        kSources.contains(provider) ? kSources.at(provider) : "?" + go::AuthProvider_Name(provider),
        isWebSignIn(provider) ? "" : socialUserId);
}

}  // namespace

SocialOfferView* SocialOfferView::Load(go::AuthProvider provider) {
    auto* view = loadLayout<SocialOfferView>("SocialOfferView");
    view->init(provider);
    return view;
}

void SocialOfferView::openWindow(go::AuthProvider provider) {
    SocialOfferView* view = Load(provider);
    view->setCloseCallback({view, &SocialOfferView::onCloseWindow});
    view->setSwitchAccountCallback({view, &SocialOfferView::onSwitchAccount});

    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowTouchPriority);
    view->window_ = window;
    window->getCloseButton()->addHandler(view, &SocialOfferView::onCloseWindow);
    window->getCloseButton()->setTouchPriority(kSocialButtonPriority);
    window->setAnchor({0.5f, 0.5f});

    view->onLoginButtonPress();
    WindowManagerOld::current().showWindowCenterScreen(window);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateSocialOffer);
    TutorialLayer::sharedController()->playTutorial();
}

SocialOfferView::SocialOfferView() = default;

SocialOfferView::~SocialOfferView() {
    // Releasing the strategy can run its destructor, and that of `SocialStrategyOAuth` reports
    // `CODE_CLOSED` if a browser is open. `setStrategy` clears the callback first, so the report
    // does not reach a view that is being destroyed.
    setStrategy(nullptr);
}

void SocialOfferView::bind(engine::Binder& layout) {
    layout.member("headerLabel", headerLabel_);
    layout.member("descLabel1", firstDescription_);
    layout.member("descLabel2", secondDescription_);
    layout.member("iconNode", iconNode_);
    layout.member("loginButton", loginButton_);
    layout.member("spinner", spinner_);
    layout.selector("onLoginButtonPress", &SocialOfferView::onLoginButtonPress);
}

void SocialOfferView::onLayoutLoaded() {
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::LoginAs, &SocialOfferView::onLoginAs);
    // `update` is what sends `pendingCommand_`; without it a successful sign-in would never reach
    // the server.
    scheduleUpdate();
    setLoading(false);
    loginButton_->setTouchPriority(kSocialButtonPriority);
}

void SocialOfferView::init(go::AuthProvider provider) {
    provider_ = provider;
    const SocialNetwork network = SocialNetwork::of(provider);
    setStrategy(createStrategy(provider));

    for (engine::Label* label : {firstDescription_.get(), secondDescription_.get()}) {
        label->setWrapWidth(label->parent()->contentSize().width);
    }
    headerLabel_->setText(withName(kHeaderText, network.name));
    firstDescription_->setText(locString(kFirstDescriptionText));
    secondDescription_->setText(withName(kSecondDescriptionText, network.name));
    if (engine::Sprite* picture = ContentManager::current().sprite(network.picture)) {
        iconNode_->addChild(picture);
    }
    fillLoginButton(network);
}

void SocialOfferView::fillLoginButton(const SocialNetwork& network) {
    ContentManager& content = ContentManager::current();
    // The new size has to be set before `contentSize` is read below, because the icon and the
    // caption are placed from it.
    if (provider_ == go::AP_GPLUS) {
        for (const auto state : {engine::ControlState::Normal, engine::ControlState::Highlighted}) {
            loginButton_->setBackground(content.scale9Sprite("google_sing_in.png"), state);
        }
        loginButton_->setPreferredSize({scaled(76), scaled(22.5f)});
    }
    const auto [width, height] = loginButton_->contentSize();
    float iconWidth = 0;
    if (engine::Sprite* icon = content.sprite(network.icon)) {
        icon->setAnchor({0, 0.5f});
        icon->setPosition({scaled(5), height / 2 + scaled(1)});
        loginButton_->addChild(icon);
        iconWidth = icon->contentSize().width;
    }
    auto* caption = engine::create<engine::Label>(network.name, fonts::kBodyShadow);
    caption->setAnchor({0.5f, 0.35f});
    // Centres the caption in the space right of the icon: with a width of 100 and an icon of 20 it
    // sits at 60, the middle of 20 to 100. Without an icon it sits at 50.
    caption->setPosition({(width + iconWidth) / 2, height / 2});
    loginButton_->addChild(caption);
}

// Cuts every tie of the old strategy to this view before letting go of it, including a browser
// close that is still scheduled. Null only detaches.
void SocialOfferView::setStrategy(SocialStrategy* strategy) {
    if (strategy_) {
        engine::Scheduler::instance().unscheduleAll(strategy_);
        strategy_->setTarget(nullptr);
        strategy_->setLoginCallback({});
    }
    strategy_ = strategy;
    if (strategy) {
        strategy->setTarget(this);
        strategy->setLoginCallback({this, &SocialOfferView::onLoginnedToSocial});
    }
}

void SocialOfferView::setLoading(bool loading) {
    loginButton_->setVisible(!loading);
    spinner_->setVisible(loading);
    if (loading) {
        spinner_->playAnimation();
    } else {
        spinner_->stopAnimation();
    }
}

void SocialOfferView::onLoginButtonPress() {
    setLoading(true);
    if (strategy_) {
        strategy_->Login();
    }
}

void SocialOfferView::onLoginnedToSocial(SocialStrategy::Code code, const std::string& socialUserId,
                                         const std::string& token) {
    if (code == SocialStrategy::CODE_SUCCESS) {
        // Parked rather than executed, so the request is not sent from inside the strategy's
        // callback. The `CODE_CLOSED` that follows from a closing browser brings the button back
        // but leaves this command in place.
        pendingCommand_ = createLoginAs(token, socialUserId, provider_, go::WTD_ASK);
        return;
    }
    setLoading(false);
    if (code == SocialStrategy::CODE_ERROR) {
        onCloseButtonPress();
    }
}

void SocialOfferView::update(float) {
    // The field is emptied before the command runs, so each command is executed once.
    if (const auto command = std::exchange(pendingCommand_, nullptr)) {
        command->execute(false);
    }
}

void SocialOfferView::onLoginAs(const GameServer::rttiMsg& envelope) {
    // The callbacks reached from here may remove the view from its window while this method is
    // still running.
    keepUntilFrameEnd();
    setLoading(false);
    const auto* reply = envelope.as<proto::LoginAs_out>();
    // The button is already visible again, so after a reply that is dropped here the player can
    // try once more.
    if (!reply || envelope.requestNumber <= 0 || !go::AuthProvider_IsValid(provider_) || reply->code() != cm::OK) {
        return;
    }
    if (reply->indata().todo() == go::WTD_ASK) {
        onOwnerKnown(*reply);
    } else if (reply->indata().todo() != go::WTD_KEEP_CURRENT) {
        engine::trace("[SocialOfferView] onLoginAs: not avaliable in this methos=d");
    } else if (adoptCredentials(*reply)) {
        // Set for whichever provider has signed in, not for Facebook alone.
        Settings::sharedInstance()->setUserAuthorizedFacebook(true);
        onCloseButtonPress();
    } else {
        engine::trace("[SocialOfferView] onLoginAs: server not send login and password");
    }
}

void SocialOfferView::onOwnerKnown(const proto::LoginAs_out& reply) {
    const proto::LoginAs_in& request = reply.indata();
    // For player 7, a reply with user 7 or with no user at all binds the account at once; user 9
    // leads to the switch. The second request repeats the token and social id of the first, which
    // the reply echoes in `s1` and `s2`.
    if (!reply.has_userid() || reply.userid() == Client::sharedInstance()->getUser().id()) {
        createLoginAs(request.s1(), request.s2(), provider_, go::WTD_KEEP_CURRENT)->execute(false);
        setLoading(true);
        return;
    }
    // These fields must be filled before the callback, which reads them through the getters or in
    // `onSwitchAccount`.
    socialUserId_ = request.s2();
    remoteSud_.set_nickname(reply.remotenickname());
    remoteSud_.set_thlevel(reply.remotethlevel());
    remoteSud_.set_rank(static_cast<int32_t>(reply.remoterank()));
    switchAccountCallback_.invoke(this);
    // The callback may have closed the view by now; `provider_` is still readable because
    // `onLoginAs` keeps the view until the end of the frame.
    sentAPA(provider_, request.s2());
}

void SocialOfferView::onCloseButtonPress() {
    keepUntilFrameEnd();
    closeCallback_.invoke(this);
}

void SocialOfferView::onCloseWindow() {
    // The reference is weak, so a second close after the window has gone does nothing.
    if (window_) {
        window_->removeFromParent();
    }
}

void SocialOfferView::onSwitchAccount() {
    SocialAccountSwitch::openWindow(remoteSud_, provider_, socialUserId_);
    onCloseWindow();
}
