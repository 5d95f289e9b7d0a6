/*
 * Shows one player's data and fetches the avatar through a manager shared with the rest of the
 * client. setSud keeps a copy of the data and updateView redraws from it: a spinner takes the
 * avatar's place, the request goes out, and the labels, level and rank are filled in at once. The
 * picture arrives through retrieveUserAvatar, which checks it against the stored address before it
 * replaces the spinner.
 */
#include "ui/widget/badge/UserDataView.h"

#include <array>

#include "engine/text/Label.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/SpinnerComponent.h"

namespace {

constexpr engine::Color kOwnNickColor{130, 255, 39};
/// The address of a picture that stands for any player.
constexpr char kAnyAddress[] = "0";
/// By `OnlineMode`.
constexpr std::array kLevelGrounds{"bg_level.png", "bg_level_online.png", "bg_level_offline.png"};

AvatarContentManager& avatars() {
    return *Client::sharedInstance()->getAvatarContentManager();
}

}  // namespace

// The manager is given this view's pointer with each request, so the view must sign off before it
// goes, or a late picture would be delivered to a destroyed object.
UserDataView::~UserDataView() {
    avatars().removeListener(this);
}

void UserDataView::bind(engine::Binder& layout) {
    layout.member("avatarLayer", avatarLayer_);
    layout.member("nickLabel", nickLabel_);
    layout.member("guildLabel", guildLabel_);
    layout.member("rankNode", rankNode_);
    layout.member("userInfoLevel", levelLabel_);
    layout.member("userInfoLayer", userInfoLayer_);
    layout.member("avatarBox", avatarBox_);
    layout.member("spriteNoAvatar", spriteNoAvatar_);
    layout.member("spriteLevelBack", spriteLevelBack_);
}

void UserDataView::setSud(const cm::ShortUserData& data) {
    data_ = data;
    updateView();
}

// Rewrites the clan text, the nickname's colour and the level's visibility, so setGuildLabel,
// setNickColor and showLevel have to be called after it to last. What showAvatar and showLabels
// set is left alone.
void UserDataView::updateView() {
    // Put up before the request, so that a picture delivered during the call itself would not be
    // wiped by the spinner.
    showSpinner();
    // A late picture of the previous player would wipe this one's.
    avatars().removeListener(this);
    avatars().getAvatarFromUrl(data_.avatarurl(), this, &UserDataView::retrieveUserAvatar);

    nickLabel_->setText(data_.nickname());
    guildLabel_->setText(data_.guildname());
    levelLabel_->setText(std::to_string(data_.thlevel()));
    showLevel(data_.thlevel() != 0);
    showRank();
    setNickColor(data_.id() == Client::sharedInstance()->getUser().id() ? kOwnNickColor : engine::kWhite);
}

void UserDataView::showSpinner() {
    avatarLayer_->removeAllChildren();
    auto* spinner = SpinnerComponent::Load();
    spinner->setPosition(avatarLayer_->contentSize().center());
    avatarLayer_->addChild(spinner);
    spinner->playAnimation();
}

void UserDataView::showRank() {
    // Cleared before the lookup, so a player whose rank has no record or picture does not keep the
    // previous one's.
    rankNode_->removeAllChildren();
    const auto* rank = StaticData::find(StaticData::current().getRankMap(), data_.rank());
    if (!rank || rank->baseresourcename().empty()) {
        return;
    }
    if (auto* picture = ContentManager::current().sprite(rank->baseresourcename() + ".png")) {
        rankNode_->addChild(picture);
    }
}

void UserDataView::retrieveUserAvatar(engine::Sprite* picture) {
    avatarLayer_->removeAllChildren();
    if (!picture) {
        return;
    }
    const auto address = engine::unbox<std::string>(picture->userObject());
    const auto [width, height] = picture->contentSize();
    const float side = std::min(width, height);
    // The layer is already empty here, so a refused picture leaves neither spinner nor avatar. The
    // test on the side also keeps the scale below from dividing by zero.
    if ((address != data_.avatarurl() && address != kAnyAddress) || side <= 0) {
        return;
    }

    const engine::Size room = avatarLayer_->contentSize();
    // Cuts equal strips off the longer dimension: a 100 by 60 picture gives a side of 60 and a
    // margin of 20 and 0. The margin is added to the rectangle's own origin, since the picture may
    // be a part of a larger texture.
    const engine::Point margin{(width - side) / 2, (height - side) / 2};
    picture->setTextureRect({picture->textureRect().origin + margin, {side, side}});
    // For that picture in a room 48 high the scale is 48 / 60 = 0.8.
    picture->setScale((width < height ? room.width : room.height) / side);
    picture->setPosition(room.center());
    picture->removeAllChildren();
    avatarLayer_->addChild(picture, -1);
}

void UserDataView::showAvatar(bool shown) {
    avatarLayer_->setVisible(shown);
    avatarBox_->setVisible(shown);
}

void UserDataView::showLevel(bool shown) {
    userInfoLayer_->setVisible(shown);
}

void UserDataView::showLabels(bool shown) {
    nickLabel_->setVisible(shown);
    guildLabel_->setVisible(shown);
}

void UserDataView::setGuildLabel(const std::string& text) {
    guildLabel_->setText(text);
}

void UserDataView::setNickColor(engine::Color color) {
    nickLabel_->setColor(color);
}

void UserDataView::limitWidthNickLabel() {
    nickLabel_->setWrapWidth(nickLabel_->contentSize().width);
}

void UserDataView::setOnlineMode(OnlineMode mode) {
    const auto index = static_cast<size_t>(mode);
    if (index >= kLevelGrounds.size()) {
        return;
    }
    // Without a frame the present ground stays.
    if (auto* frame = ContentManager::current().spriteFrameInternal(kLevelGrounds[index])) {
        spriteLevelBack_->setFrame(frame);
    }
}

void UserDataView::setMinimalView() {
    showAvatar(false);
    // Read before anything moves, as both new places are reckoned from it: with the rank at 100
    // and a level layer 20 wide, the level goes to 76. A second call would start from the shifted
    // rank and move both further left.
    const float rankX = rankNode_->position().x;
    userInfoLayer_->setPosition({rankX - 1.2f * userInfoLayer_->contentSize().width, avatarBox_->position().y});
    rankNode_->setPosition({rankX - scaled(2), 0.55f * rankNode_->parent()->contentSize().height});
}
