#pragma once

#include "engine/base/Invocation.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"

class AdvancedWindow;
class SocialAccountSelectView;

/// The choice between the kingdom being played and the one that owns the social account just signed in with.
/// Choosing the other one restarts the game.
class SocialAccountSwitch : public Router::RouterListener, public engine::LayoutOwner {
public:
    static SocialAccountSwitch* Load();
    static void openWindow(const cm::ShortUserData& remoteUser, go::AuthProvider provider,
                           const std::string& socialUserId);

    void update(float seconds) override;

    /// Fills both cards.
    void setAccounts(const cm::ShortUserData& remoteUser, go::AuthProvider provider, const std::string& socialUserId);
    /// What the close button of the frame does: cancel the sign-in, signing out of the network, or only close.
    enum class CloseButton { Cancels, Closes };
    /// Puts the view on a dimmed screen in a borderless window.
    AdvancedWindow* createFrame(CloseButton closeButton = CloseButton::Cancels);
    /// Comes with the view as its sender, after a choice was accepted or the player has cancelled.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }

    SocialAccountSelectView* getLocalSelect() const { return localSelect_; }
    SocialAccountSelectView* getRemoteSelect() const { return remoteSelect_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onLoginAs(const GameServer::rttiMsg& envelope);
    void onCancel();
    void onClose();

    SocialAccountSelectView* localSelect_ = nullptr;
    SocialAccountSelectView* remoteSelect_ = nullptr;
    engine::Invocation closeCallback_;
    go::AuthProvider provider_ = go::AP_FB;
    /// What follows a reply waits for the next frame, outside the router's dispatch.
    bool closePending_ = false;
    bool reloginPending_ = false;
};
