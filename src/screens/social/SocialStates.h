#pragma once

#include "screens/city/CityWindowState.h"
#include "screens/startup/NextScene.h"

/// Shows the `LoginView`, which only its own buttons close.
class CityStateLogin : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateLogin"; }

private:
    void onSocialCallback(engine::Object* sender);
};

/// Shows the `SocialOfferView` of one network.
class CityStateSocialOffer : public CityWindowState {
public:
    using CityWindowState::CityWindowState;
    using CityWindowState::init;

    /// Closing the offer leads to `next`. Only the provider lasts beyond the coming entry.
    void init(go::AuthProvider provider, loadingScreen::NextSceneState next, bool autoLogin);
    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateSocialOffer"; }

private:
    void onClose();
    void onSwitchAccount(engine::Object* sender);

    go::AuthProvider provider_ = go::AP_FB;
    loadingScreen::NextSceneState next_ = loadingScreen::LOOK;
    bool autoLogin_ = false;
};

/// Shows the `SocialAccountSwitch`.
class CityStateSocialSwitch : public CityWindowState {
public:
    using CityWindowState::CityWindowState;
    using CityWindowState::init;

    void init(const cm::ShortUserData& remoteAccount, go::AuthProvider provider, const std::string& socialId);
    void onIn() override;
    std::string toString() const override { return "CityStateSocialSwitch"; }

private:
    cm::ShortUserData remoteAccount_;
    go::AuthProvider provider_ = go::AP_FB;
    std::string socialId_;
};
