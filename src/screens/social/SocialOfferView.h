#pragma once

#include "engine/base/Invocation.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"
#include "logic/platform/social/SocialStrategy.h"

namespace engine {
class Button;
class Label;
class SystemLabel;
}  // namespace engine

class AdvancedWindow;
class SpinnerComponent;
struct SocialNetwork;

/// Offers to sign in with one social network, and binds that account to the player's. When it belongs to another
/// kingdom already, the switch-account callback takes over.
class SocialOfferView : public Router::RouterListener, public engine::LayoutOwner {
public:
    static SocialOfferView* Load(go::AuthProvider provider);
    /// Shows the view in a window of its own, and starts the sign-in.
    static void openWindow(go::AuthProvider provider);

    SocialOfferView();
    ~SocialOfferView() override;

    bool init() override { return true; }
    void update(float seconds) override;

    /// Both callbacks get the view as their sender.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void setSwitchAccountCallback(engine::Invocation callback) { switchAccountCallback_ = std::move(callback); }
    void onLoginButtonPress();

    go::AuthProvider getProvider() const { return provider_; }
    /// These two describe the other kingdom's account, for the switch-account callback.
    std::string getSocialUserId() const { return socialUserId_; }
    cm::ShortUserData getRemoteSud() const { return remoteSud_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void init(go::AuthProvider provider);
    void fillLoginButton(const SocialNetwork& network);
    void setStrategy(SocialStrategy* strategy);
    void setLoading(bool loading);

    void onLoginnedToSocial(SocialStrategy::Code code, const std::string& socialUserId, const std::string& token);
    void onLoginAs(const GameServer::rttiMsg& envelope);
    void onOwnerKnown(const proto::LoginAs_out& reply);
    void onCloseButtonPress();
    void onCloseWindow();
    void onSwitchAccount();

    engine::Ref<engine::SystemLabel> headerLabel_;
    engine::Ref<engine::Label> firstDescription_;
    engine::Ref<engine::Label> secondDescription_;
    engine::Ref<engine::Node> iconNode_;
    engine::Ref<engine::Button> loginButton_;
    engine::Ref<SpinnerComponent> spinner_;
    engine::Weak<AdvancedWindow> window_;

    engine::Invocation closeCallback_;
    engine::Invocation switchAccountCallback_;
    go::AuthProvider provider_ = go::AP_FB;
    engine::Ref<SocialStrategy> strategy_;
    engine::Ref<gameCommand::ServerCommand> pendingCommand_;
    std::string socialUserId_;
    cm::ShortUserData remoteSud_;
};
