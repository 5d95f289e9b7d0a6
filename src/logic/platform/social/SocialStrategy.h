#pragma once

#include <string>

#include "static.pb.h"

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"

/// One way of getting the credentials of a social account, with which the game then signs in to its own server.
class SocialStrategy : public engine::Object {
public:
    enum Code { CODE_SUCCESS = 0, CODE_ERROR = 1, CODE_CLOSED = 2 };

    /// A success comes with the user id and the access token; that of a web sign-in with its one secret and no more.
    using LoginCallback = engine::Delegate<Code, const std::string&, const std::string&>;

    virtual void Login() {}
    virtual void Disconnect() {}

    go::AuthProvider getProvider() const { return provider_; }
    void setProvider(go::AuthProvider provider) { provider_ = provider; }

    /// An outcome is delivered only while there is both a target, which is not held, and a callback.
    engine::Object* getTarget() const { return target_; }
    void setTarget(engine::Object* target) { target_ = target; }
    const LoginCallback& getLoginCallback() const { return callback_; }
    void setLoginCallback(LoginCallback callback) { callback_ = std::move(callback); }

protected:
    explicit SocialStrategy(go::AuthProvider provider) : provider_(provider) {}

    /// The receiver may drop the strategy, so the caller sees to it that the strategy outlives the call.
    void deliver(Code code, const std::string& first = {}, const std::string& second = {}) const;

private:
    go::AuthProvider provider_;
    engine::Weak<engine::Object> target_;
    LoginCallback callback_;
};

/// Signs in through the VK connector. It fails only after ten attempts that did not connect.
class SocialStrategyVK : public SocialStrategy {
public:
    SocialStrategyVK();
    ~SocialStrategyVK() override;

    void Login() override;
    void Disconnect() override;

private:
    void RetrieveCurrentUserFromVK(const std::string& userId, const std::string& accessToken);
    /// A connect that the device answers with a disconnect has failed, as a refused sign-in of the game services does:
    /// the caller stops waiting for it.
    void onConnectorEvent(int event);

    int connectAttempts_ = 0;
    bool loginPending_ = false;
};

/// Delivers every Facebook login that completes while it exists, whoever started it. It never fails.
class SocialStrategyFB : public SocialStrategy {
public:
    SocialStrategyFB();
    ~SocialStrategyFB() override;

    void Login() override;
    void Disconnect() override;

private:
    void transitAccessToken();
    /// A login that the platform answers with a logout has failed, as a refused sign-in of the game services does: the
    /// caller stops waiting for it.
    void loginRefused();

    bool loginPending_ = false;
};

/// Asks the platform's game services for a token, and waits for it without a time limit.
class SocialStrategyGP : public SocialStrategy {
public:
    SocialStrategyGP() : SocialStrategy(go::AP_GPLUS) {}

    void Login() override;

private:
    void waitTokenRequst();
};
