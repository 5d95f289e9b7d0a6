#pragma once

#include <string>

#include "common.pb.h"
#include "static.pb.h"

#include "screens/map/states/MapWindowState.h"
#include "screens/startup/NextScene.h"

/// Shows the `SocialOfferView` of one network over the map.
class MapStateSocialOffer : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    /// Only the provider lasts beyond the coming visit.
    void init(go::AuthProvider provider, loadingScreen::NextSceneState next, bool autoLogin);
    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateSocialOffer"; }

private:
    void onSwitchAccount(engine::Object* sender);

    go::AuthProvider provider_ = go::AP_FB;
    loadingScreen::NextSceneState next_ = loadingScreen::LOOK;
    bool autoLogin_ = false;
};

/// Shows the `SocialAccountSwitch` over a darkened map: the account of this device against the one of the network.
class MapStateSocialSwitch : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    void init(const cm::ShortUserData& remoteUser, go::AuthProvider provider, const std::string& socialId,
              loadingScreen::NextSceneState next);
    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "MapStateSocialSwitch"; }

private:
    cm::ShortUserData remoteUser_;
    go::AuthProvider provider_ = go::AP_FB;
    std::string socialId_;
    /// Kept for the visit; nothing here reads it.
    loadingScreen::NextSceneState next_ = loadingScreen::LOOK;
};

/// Shows the nickname window over the map.
class MapStateNickChange : public MapWindowState {
public:
    using MapWindowState::MapWindowState;

    /// The name that the window starts with, also on later visits.
    void init(const std::string& nickName) { nickName_ = nickName; }
    void onIn() override;
    std::string toString() const override { return "MapStateNickChange"; }

private:
    void toShop();

    std::string nickName_;
};
