/*
 * Fills a panel with a player's details, or with a picture, name and level for something else, and
 * runs the own player's menu. For a player, setSud() shows what is known at once, then the
 * server's reply updates the valor and the avatar arrives through a callback. The own player's
 * data comes from the client instead of the passed record, and listeners for the city and for nick
 * changes keep it current. The menu lives under popupNode_, and the panel is registered with the
 * window manager while it is open.
 */
#include "screens/hud/UserPanel.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/PlayerCommands.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/progress/SpinnerComponent.h"

using GraphicUtils::makeMoneyFormatString;

namespace {

constexpr TextId kChangeNickText{1066295};
constexpr TextId kAuthorizationText{10021536};
constexpr TextId kRivalryText{40112716};
// Below this scale a nick is cut instead of being shrunk further.
constexpr float kSmallestNickScale = 0.6f;

const go::User& ownUser() {
    return Client::sharedInstance()->getUser();
}

}  // namespace

UserStatus* UserStatus::load() {
    return loadLayout<UserStatus>("UserStatus");
}

void UserStatus::bind(engine::Binder& layout) {
    layout.member("statusSprite", statusSprite_);
    layout.member("statusLabel", statusLabel_);
}

void UserStatus::setTextLabel(const std::string& text) {
    statusLabel_->setText(text);
}

UserPanel::~UserPanel() {
    WindowManagerOld::current().unregisterWindow(this);
    // The city is held weakly, so this is null if no own player was shown or if the city has been
    // destroyed, and then there is no listener to remove.
    if (city_) {
        city_->getInformer()->removeListner(this);
    }
}

void UserPanel::bind(engine::Binder& layout) {
    layout.member("labelNick", labelNick_);
    layout.member("rankNode", rankNode_);
    layout.member("userInfoLevel", userInfoLevel_);
    layout.member("changeNickButton", changeNickButton_);
    layout.member("userAvatarLayer", userAvatarLayer_);
    layout.member("userInfoLayer", userInfoLayer_);
    layout.member("popupNode", popupNode_);
    layout.member("nickLayer", nickLayer_);
    layout.member("nickWell", nickWell_);
    layout.member("statusLayer", statusLayer_);
    layout.member("backgroundStatusSprite", backgroundStatusSprite_);
    layout.member("soulStatus", soulStatus_);
    layout.member("valorStatus", valorStatus_);
    layout.selector("onInfoButtonPress", &UserPanel::onInfoButtonPress);
}

void UserPanel::onLayoutLoaded() {
    // Set for every panel at load, before any setSud() can send the request. The nick handler is
    // added only for the own player.
    setSelector(proto::GetSUDbyIds, &UserPanel::onSudReceive);
    setTouchEnabled(true);
    SpinnerComponent* spinner = SpinnerComponent::Load();
    spinner->setPosition(userAvatarLayer_->contentSize().center());
    spinner->playAnimation();
    // The spinner stays until the avatar layer is cleared by an arriving picture, an empty address
    // or setTarget().
    userAvatarLayer_->addChild(spinner);
    soulStatus_->setSpriteFrame(ContentManager::current().spriteFrame("icon_scull.png"));
    valorStatus_->setSpriteFrame(ContentManager::current().spriteFrame("icon_rank.png"));
}

// Meaningful only after setSud() has stored an id; until then userId_ is -1.
bool UserPanel::showsOwnPlayer() const {
    return userId_ == ownUser().id();
}

void UserPanel::setSud(int64_t userId) {
    // Stored before the request goes out, because onSudReceive() picks the matching entry by this
    // id.
    userId_ = userId;
    gameCommand::GetSUDbyIds::create(userId)->execute(false);
}

void UserPanel::setSud(const cm::ShortUserData& player) {
    // Must come first: it stores the id that showsOwnPlayer() compares on the next line.
    setSud(player.id());
    const bool own = showsOwnPlayer();
    if (own) {
        setMessageFilter(true);
        Router::sharedInstance()->addListener(this);
        setSelector(proto::ChangeNick, &UserPanel::onNickChange);
        // Has to be set before showLevel() below, which reads the hall through it for the own
        // player.
        city_ = Client::sharedInstance()->getCurCity();
        Client::sharedInstance()->addCityListner(this);
    }
    const int64_t strength = own ? ownUser().strength() : player.strength();
    // A strength of 0 leaves the label blank; the server's reply can still fill it in.
    valorStatus_->setTextLabel(strength == 0 ? "" : makeMoneyFormatString(strength));
    setNickName(own ? ownUser().nickname() : player.nickname());
    // The own level comes from the city's hall, and is 1 while there is no hall.
    showLevel(!own ? player.thlevel() : city_->getHall() ? city_->getHall()->getLevel() : 1);
    showRank(own ? ownUser().rank() : player.rank());
    requestAvatar(player.avatarurl());
    updateStats();
}

void UserPanel::updateStats() {
    if (showsOwnPlayer()) {
        soulStatus_->setTextLabel(makeMoneyFormatString(ownUser().spirits()));
    }
}

void UserPanel::showLevel(int level) {
    userInfoLevel_->setText(std::to_string(level));
}

// The old picture is removed only once a new frame has been found, so an unknown rank or a missing
// picture leaves the node as it was.
void UserPanel::showRank(int64_t rankId) {
    const go::RankLevel* rank = StaticData::find(StaticData::current().getRankMap(), rankId);
    if (auto* frame =
            rank ? ContentManager::current().spriteFrameInternal(rank->baseresourcename() + ".png") : nullptr) {
        auto* picture = engine::create<engine::Sprite>(frame);
        scaleSpriteBySize(picture, rankNode_->contentSize());
        picture->setPosition(rankNode_->contentSize().center());
        rankNode_->removeAllChildren();
        rankNode_->addChild(picture);
    }
}

void UserPanel::requestAvatar(const std::string& url) {
    if (url.empty()) {
        // Nothing will arrive to take the spinner's place.
        userAvatarLayer_->removeAllChildren();
    }
    Client::sharedInstance()->getAvatarContentManager()->getAvatarFromUrl(url, this, &UserPanel::retrieveUserAvatar);
}

// Crops the picture to a centred square and scales it to the layer's height. A 100 by 60 picture
// at the origin has its centre at (50, 30), so the square is 60 wide and starts at (20, 0); in a
// layer 90 high its scale is 1.5. A null avatar leaves the present content, such as the spinner,
// in place.
void UserPanel::retrieveUserAvatar(engine::Sprite* avatar) {
    if (!avatar) {
        return;
    }
    // The square is taken around the centre of this rectangle, not of the whole texture, so it
    // also holds for a picture that is one part of a larger texture.
    const engine::Rect whole = avatar->textureRect();
    const float side = std::min(whole.size.width, whole.size.height);
    avatar->setTextureRect({whole.center() - engine::Point{side, side} / 2, {side, side}});
    avatar->setScale(userAvatarLayer_->contentSize().height / side);
    avatar->setPosition(userAvatarLayer_->contentSize().center());
    userAvatarLayer_->removeAllChildren();
    userAvatarLayer_->addChild(avatar);
}

void UserPanel::setTarget(const std::string& picture, const std::string& name, int level) {
    // addSprite() only adds, so the spinner or an earlier picture has to be cleared here. Rank,
    // valor and souls are left untouched.
    userAvatarLayer_->removeAllChildren();
    addSprite(picture);
    setNickName(name);
    showLevel(level);
}

void UserPanel::addSprite(const std::string& picture) {
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(picture)) {
        auto* sprite = engine::create<engine::Sprite>(frame);
        sprite->setPosition(userAvatarLayer_->contentSize().center());
        scaleSpriteBySize(sprite, userAvatarLayer_->contentSize());
        userAvatarLayer_->addChild(sprite);
    }
}

// In a room of 200, a nick 250 wide gets scale 0.8 and fits whole. One 500 wide would need 0.4 but
// stops at 0.6, so it is cut to 200 / 0.6, about 333, which takes up 200 once scaled.
void UserPanel::setNickName(const std::string& name) {
    // A long name is set smaller before it is cut.
    const float room = nickLayer_->contentSize().width;
    labelNick_->setText(name);
    const float width = labelNick_->contentSize().width;
    labelNick_->setScale(width > room ? std::max(kSmallestNickScale, room / width) : 1.0f);
    // The limit is divided by the scale because the text is measured before scaling.
    alignStringOnMaxWidth(labelNick_, room / labelNick_->scale());
}

std::string UserPanel::getNickStr() const {
    return labelNick_->text();
}

void UserPanel::setNickColor(engine::Color color) {
    labelNick_->setColor(color);
}

void UserPanel::setNickOnWell(bool onWell) {
    nickWell_->setVisible(onWell);
}

void UserPanel::hideSoul() {
    soulStatus_->setVisible(false);
    backgroundStatusSprite_->setVisible(false);
}

// Flipping the panel and then each part gives -1 * -1 = 1 for the part's content, while the parts'
// places stay mirrored. This holds only while no listed part lies inside another. The scale is
// set, not toggled, so repeating a call changes nothing.
void UserPanel::mirrorPanel(bool mirrored) {
    // The inner parts are mirrored back, so that they read as usual.
    for (Node* part : std::initializer_list<Node*>{this, userAvatarLayer_, nickLayer_, userInfoLayer_, statusLayer_}) {
        part->setScaleX(mirrored ? -1 : 1);
    }
}

// Only the hall decides the level shown, so updates of other buildings are ignored.
void UserPanel::onBuildingUpdate(Building* building) {
    if (building->getID() == Building::kHallId) {
        showLevel(building->getLevel());
    }
}

void UserPanel::onSudReceive(const GameServer::rttiMsg& envelope) {
    if (const auto* reply = envelope.as<proto::GetSUDbyIds_out>()) {
        for (const cm::ShortUserData& player : reply->suds()) {
            // A reply may list other players, and an entry without a strength must not overwrite
            // the value on display.
            if (player.id() == userId_ && player.has_strength()) {
                return valorStatus_->setTextLabel(makeMoneyFormatString(player.strength()));
            }
        }
    }
}

void UserPanel::onNickChange(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::ChangeNick_out>();
    if (reply && reply->code() == cm::OK) {
        // The name is read from the client's user, not from the reply, so that user must already
        // hold the new nick when this handler runs.
        setNickName(ownUser().nickname());
    }
    requestAvatar(ownUser().sud_().avatarurl());
}

void UserPanel::onInfoButtonPress() {
    // The child count serves as the open flag, so a second press cannot stack another menu.
    if (!showsOwnPlayer() || popupNode_->childCount() > 0) {
        return;
    }
    BuildingPopupMenuView* menu = BuildingPopupMenuView::Load();
    popupNode_->addChild(menu);
    // Registered so that the back key reaches keyBackClicked(); closePopup() undoes it.
    WindowManagerOld::current().registerWindow(this);
    menu->resetClickHandlers();
    menu->setMineLayerVisiable(false);
    menu->setHeaderLabel(getNickStr());
    menu->showInfoNode(false);
    // Each entry takes over one of the menu's existing buttons, chosen by index, and gives it an
    // icon, a title and a handler.
    const struct {
        int index;
        const char* icon;
        TextId title;
        void (UserPanel::*handler)();
    } entries[] = {{5, "icon_context_profile.png", kChangeNickText, &UserPanel::onNickChangeButtonPress},
                   {6, "icon_context_entry.png", kAuthorizationText, &UserPanel::onAuthButtonPress},
                   {4, "ico_valor.png", kRivalryText, &UserPanel::onRivalryButtonPress}};
    for (const auto& entry : entries) {
        engine::Button* button = menu->getButtonByIndex(entry.index, entry.icon);
        button->setVisible(true);
        button->setTitleFont(fonts::kBodyShadow);
        button->setTitle(locString(entry.title));
        button->addHandler(this, entry.handler);
    }
    // Runs after the loop, when the buttons in use have been made visible.
    menu->updateView();
    menu->setIgnoresAnchor(false);
    menu->setAnchor({0, 0});
    // Centres the menu on the node's origin: with its anchor in the corner, a menu of 200 by 100
    // is placed at (-100, -50).
    menu->setPositionA(-menu->contentSize().center());
}

// The shared way out for touches, the back key, closeMenu() and the menu's entries. It is also
// called when no menu is open, and then finds no children to remove.
void UserPanel::closePopup() {
    popupNode_->removeAllChildren();
    WindowManagerOld::current().unregisterWindow(this);
}

void UserPanel::onNickChangeButtonPress() {
    // Whoever attached a handler to the button gets the same event as from a direct press, so the
    // panel needs no nick dialog of its own.
    changeNickButton_->sendEvents(engine::Control::kTouchUpInside);
    closePopup();
}

void UserPanel::onAuthButtonPress() {
    onAuthorization_.invoke(this);
    closePopup();
}

void UserPanel::onRivalryButtonPress() {
    // Closed first, so the panel is no longer registered when the window state changes.
    closePopup();
    Game::getModel()->getWindowModel()->replaceState(WindowState::RIVALRY);
}
