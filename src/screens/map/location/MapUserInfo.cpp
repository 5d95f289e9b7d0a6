/*
 * Fills the plate over a city in two stages. What the user data holds is shown at once, while the
 * avatar and the guild are requested and arrive through callbacks. So updateView first lays the
 * plate out for a nickname alone, and retrieveUserGuild later makes room for the clan's line. The
 * destructor takes the label off both listener lists, or a late answer could reach a destroyed
 * label.
 */
#include "screens/map/location/MapUserInfo.h"

#include <algorithm>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/model/tournament/CTFModel.h"
#include "screens/map/location/MapLabels.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr float kPlateMargin = 1.1f;
constexpr float kLineOverlap = 0.75f;

float widthOf(const engine::Node* node) {
    return node->contentSize().width * node->scaleX();
}

float heightOf(const engine::Node* node) {
    return node->contentSize().height * node->scaleY();
}

}  // namespace

MapUserInfo* MapUserInfo::Load() {
    auto* label = loadLayout<MapUserInfo>("MapUserInfo");
    if (label) {
        label->setIgnoresAnchor(false);
    }
    return label;
}

MapUserInfo::~MapUserInfo() {
    Client* client = Client::sharedInstance();
    client->getAvatarContentManager()->removeListener(this);
    client->getGuildList()->removeListener(this);
}

void MapUserInfo::bind(engine::Binder& layout) {
    layout.member("avatarLayer", avatarLayer_);
    layout.member("nickLabel", nickLabel_);
    layout.member("rankNode", rankNode_);
    layout.member("guildLabel", guildLabel_);
    layout.member("backgroundSprite", backgroundSprite_);
    layout.member("infoLayer", infoLayer_);
    layout.member("ctfEventIcon", ctfEventIcon_);
}

void MapUserInfo::onLayoutLoaded() {
    mapLabel::showSpinner(*avatarLayer_);
}

void MapUserInfo::setUserData(const cm::ShortUserData& data) {
    userData_ = data;
    updateView();
}

void MapUserInfo::updateView() {
    Client* client = Client::sharedInstance();
    client->getAvatarContentManager()->getAvatarFromUrl(userData_.avatarurl(), this, &MapUserInfo::retrieveUserAvatar);
    nickLabel_->setText(userData_.nickname());
    rankNode_->removeAllChildren();
    mapLabel::showRank(*rankNode_, userData_.rank());
    ctfEventIcon_->setVisible(userData_.joinctfevent() && client->getCTFModel()->isEventJoined());

    const mapLabel::Colours colours = mapLabel::coloursFor(userData_);
    nickLabel_->setColor(colours.nick);
    guildLabel_->setColor(colours.clan);

    guildLabel_->setVisible(false);
    // Without a clan the nickname takes the clan's line. The clan label itself is not moved here,
    // so it stays a fixed reference for repeated updates.
    nickLabel_->setPosition(guildLabel_->position());
    const engine::Size plate = backgroundSprite_->preferredSize();
    // The width only grows: on a plate 200 wide, a nickname of 150 asks for 165 and changes
    // nothing, while one of 300 widens it to 330.
    backgroundSprite_->setPreferredSize(
        {std::max(plate.width, widthOf(nickLabel_) * kPlateMargin), heightOf(nickLabel_)});
    ctfEventIcon_->setPositionX(backgroundSprite_->preferredSize().width);
    fitToPlate();

    // This request comes last because its callback moves the nickname and resizes the plate; an
    // answer that came at once would be overwritten by the steps above.
    if (userData_.has_guildid() && userData_.guildid() > 0) {
        client->getGuildList()->getGuild(userData_.guildid(), this, &MapUserInfo::retrieveUserGuild, false);
    }
}

void MapUserInfo::retrieveUserGuild(const pb::guild::Guild& guild) {
    guildLabel_->setVisible(true);
    guildLabel_->setText(guild.realtitle());
    const engine::Point clan = guildLabel_->position();
    nickLabel_->setPosition({clan.x, clan.y + heightOf(guildLabel_) * kLineOverlap});
    const engine::Size plate = backgroundSprite_->preferredSize();
    const float widest = std::max(widthOf(nickLabel_), widthOf(guildLabel_)) * kPlateMargin;
    backgroundSprite_->setPreferredSize(
        {std::max(plate.width, widest), heightOf(nickLabel_) + heightOf(guildLabel_) * kLineOverlap});
    fitToPlate();
}

void MapUserInfo::retrieveUserAvatar(engine::Sprite* picture) {
    mapLabel::placeAvatar(*avatarLayer_, picture);
}

void MapUserInfo::fitToPlate() {
    // Must follow each resizing of the plate. A plate at x 40 that is 200 wide makes the label 240
    // wide.
    const engine::Size plate = backgroundSprite_->preferredSize();
    setContentSize({backgroundSprite_->position().x + plate.width, contentSize().height});
}
