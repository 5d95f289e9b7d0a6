/*
 * Gets a user id and an access token from one of three sources and hands them to the login
 * callback. Login starts the request, and the answer comes through a connector callback or event,
 * a signal, or a polled state, and then goes to deliver. The VK and Facebook variants keep a
 * pending flag, so that a disconnect or logout counts as a failure only while a login is waiting.
 */
#include "logic/platform/social/SocialStrategy.h"

#include <utility>

#include "engine/base/Scheduler.h"
#include "logic/platform/social/AchievementsPlatform.h"
#include "logic/platform/social/Facebook.h"
#include "logic/platform/social/VKConnector.h"

using engine::Scheduler;

namespace {

constexpr int kMostConnectAttempts = 10;
constexpr float kFirstPollSeconds = 0.01f;

}  // namespace

void SocialStrategy::deliver(Code code, const std::string& first, const std::string& second) const {
    // A copy, since the receiver may detach itself.
    if (const LoginCallback callback = callback_; target_ && callback) {
        callback(code, first, second);
    }
}

SocialStrategyVK::SocialStrategyVK() : SocialStrategy(go::AP_VK_SDK) {
    VKConnector::getInstance()->addListener(this, {this, &SocialStrategyVK::onConnectorEvent});
}

SocialStrategyVK::~SocialStrategyVK() {
    // The connector does not hold its listeners, so the entry has to go before the strategy does.
    VKConnector::getInstance()->removeListener(this);
}

void SocialStrategyVK::Login() {
    // When the connector is connected, the request below calls back before it returns, and the
    // receiver may then drop this strategy in the middle of Login.
    keepUntilFrameEnd();
    VKConnector* connector = VKConnector::getInstance();
    connector->requestUserIDandAccessToken(this, {this, &SocialStrategyVK::RetrieveCurrentUserFromVK});
    if (connector->isConnected()) {
        return;
    }
    // Calls 1 to 10 made without a connection each try to connect. The 11th raises the count to
    // 11, so it delivers the error and sets the count back to 0.
    if (++connectAttempts_ <= kMostConnectAttempts) {
        loginPending_ = true;
        connector->connect();
    } else {
        connectAttempts_ = 0;
        deliver(CODE_ERROR);
    }
}

void SocialStrategyVK::Disconnect() {
    VKConnector::getInstance()->disconnect();
}

void SocialStrategyVK::RetrieveCurrentUserFromVK(const std::string& userId, const std::string& accessToken) {
    loginPending_ = false;
    deliver(CODE_SUCCESS, userId, accessToken);
}

void SocialStrategyVK::onConnectorEvent(int event) {
    // The exchange clears the flag, so one login gives at most one error here, and a disconnect
    // with no login waiting is ignored.
    if (event == VKConnector::DISCONNECTED && std::exchange(loginPending_, false)) {
        keepUntilFrameEnd();
        deliver(CODE_ERROR);
    }
}

SocialStrategyFB::SocialStrategyFB() : SocialStrategy(go::AP_FB) {
    FB::Facebook::getInstance()->loginSignal.connect(this, &SocialStrategyFB::transitAccessToken);
    FB::Facebook::getInstance()->logoutSignal.connect(this, &SocialStrategyFB::loginRefused);
}

SocialStrategyFB::~SocialStrategyFB() {
    FB::Facebook::getInstance()->loginSignal.disconnectAll(this);
    FB::Facebook::getInstance()->logoutSignal.disconnectAll(this);
}

void SocialStrategyFB::Login() {
    // Set before the call, since loginRefused ignores a logout that finds the flag clear.
    loginPending_ = true;
    FB::Facebook::getInstance()->login();
}

void SocialStrategyFB::loginRefused() {
    if (std::exchange(loginPending_, false)) {
        keepUntilFrameEnd();
        deliver(CODE_ERROR);
    }
}

void SocialStrategyFB::Disconnect() {
    FB::Facebook::getInstance()->logout();
}

void SocialStrategyFB::transitAccessToken() {
    loginPending_ = false;
    keepUntilFrameEnd();
    const FB::Facebook* facebook = FB::Facebook::getInstance();
    deliver(CODE_SUCCESS, facebook->getUserId(), facebook->getAccessToken());
}

void SocialStrategyGP::Login() {
    Scheduler::instance().schedule(this, &SocialStrategyGP::waitTokenRequst, 0, Scheduler::kForever, kFirstPollSeconds);
    AchievementsPlatform::requestToken();
}

void SocialStrategyGP::waitTokenRequst() {
    const AchievementsPlatform::RequestState state = AchievementsPlatform::_tokenState;
    if (state != AchievementsPlatform::RECEIVED && state != AchievementsPlatform::FAILED) {
        return;
    }
    // Stops the poll before delivering, or the next poll would find the same state and deliver it
    // again.
    Scheduler::instance().unschedule(this, &SocialStrategyGP::waitTokenRequst);
    if (state == AchievementsPlatform::RECEIVED) {
        deliver(CODE_SUCCESS, AchievementsPlatform::_id, AchievementsPlatform::_token);
    } else {
        deliver(CODE_ERROR);
    }
}
