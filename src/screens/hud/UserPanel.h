#pragma once

#include <string>

#include "engine/base/Invocation.h"
#include "engine/layout/Binder.h"
#include "logic/model/informer/CityChangeInterface.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/net/Router.h"
#include "ui/widget/SpriteHud.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class City;

/// An icon with a number.
class UserStatus : public engine::Layer, public engine::LayoutOwner, public SpriteHud {
public:
    static UserStatus* load();

    void setTextLabel(const std::string& text);
    engine::Sprite* getSprite() override { return statusSprite_; }

private:
    void bind(engine::Binder& layout) override;

    engine::Ref<engine::Sprite> statusSprite_;
    engine::Ref<engine::Label> statusLabel_;
};

/// A player's avatar, name, hall level, rank, valor and souls. For the own player it follows changes, and a tap opens
/// a menu.
class UserPanel : public Router::RouterListener,
                  public engine::LayoutOwner,
                  public CityChangeInterface,
                  public BackButtonInterface {
public:
    ~UserPanel() override;

    void setSud(const cm::ShortUserData& player);
    /// Only asks the server for that player's valor.
    void setSud(int64_t userId);
    /// Shows something that is no player.
    void setTarget(const std::string& picture, const std::string& name, int level);
    /// Adds a picture to the avatar.
    void addSprite(const std::string& picture);
    /// Refreshes the own player's souls.
    void updateStats();

    void setNickName(const std::string& name);
    std::string getNickStr() const;
    void setNickColor(engine::Color color);
    /// Sets the nick on a dark well of its own, for a colour as dark as the plate's wood.
    void setNickOnWell(bool onWell);
    void hideStatus() { statusLayer_->setVisible(false); }
    void hideSoul();
    /// Lays the panel out for the right side of the screen.
    void mirrorPanel(bool mirrored);

    /// The menu's first entry presses this button.
    engine::Button* getChangeNickButton() const { return changeNickButton_; }
    void setAuthorizationCallback(engine::Invocation callback) { onAuthorization_ = std::move(callback); }

    /// Closes the menu, as a window that comes up over the scene does.
    void closeMenu() { closePopup(); }

    void touchesBegan(const engine::TouchList&) override { closePopup(); }
    /// While the menu is open the back key closes it, as a touch does.
    void keyBackClicked() override { closePopup(); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    bool showsOwnPlayer() const;
    void showLevel(int level);
    void showRank(int64_t rankId);
    void requestAvatar(const std::string& url);
    void retrieveUserAvatar(engine::Sprite* avatar);

    void onBuildingUpdate(Building* building) override;
    void onSudReceive(const GameServer::rttiMsg& envelope);
    void onNickChange(const GameServer::rttiMsg& envelope);

    void onInfoButtonPress();
    void onNickChangeButtonPress();
    void onAuthButtonPress();
    void onRivalryButtonPress();
    void closePopup();

    int64_t userId_ = -1;
    engine::Invocation onAuthorization_;
    /// The one that is listened to; a login replaces the client's.
    engine::Weak<City> city_;

    engine::Ref<engine::Label> labelNick_;
    engine::Ref<engine::Node> rankNode_;
    engine::Ref<engine::Label> userInfoLevel_;
    engine::Ref<engine::Button> changeNickButton_;
    engine::Ref<engine::Node> userAvatarLayer_;
    engine::Ref<engine::Node> userInfoLayer_;
    engine::Ref<engine::Node> popupNode_;
    engine::Ref<engine::Node> nickLayer_;
    engine::Ref<engine::Node> nickWell_;
    engine::Ref<engine::Node> statusLayer_;
    engine::Ref<engine::Node> backgroundStatusSprite_;
    engine::Ref<UserStatus> soulStatus_;
    engine::Ref<UserStatus> valorStatus_;
};
