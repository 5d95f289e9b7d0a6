/*
 * Lays out the two plates that stand over a camp, one for a free camp and one for a held camp. A
 * plate is loaded from its layout and then filled: names and level are shown and measured at once,
 * while the clan and the avatar are asked of the client's shared stores and come back through the
 * retrieve methods. A clan's answer enlarges the plate and places its parts again. The width of a
 * plate only grows, because each new width is at least the old one. Both destructors withdraw the
 * plate from the stores it may still be waiting for.
 */
#include "screens/map/location/MapCampInfo.h"

#include <algorithm>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/rules/LocString.h"
#include "screens/clan/TabardIconBig.h"
#include "screens/map/location/MapLabels.h"
#include "screens/map/location/MapLocationView.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kLevelText{11045};
constexpr char kCaptureMark[] = "ico_camp_capture.png";
constexpr char kSecondMark[] = "ico_camp_spot.png";
// The plate is a tenth wider than its widest line: a line of 200 asks for 220.
constexpr float kPlateMargin = 1.1f;
constexpr float kLineOverlap = 0.75f;
constexpr float kClanPlateGrowth = 1.6f;

float scaleFactor() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}

float widthOf(const engine::Node* node) {
    return node->contentSize().width * node->scaleX();
}

float heightOf(const engine::Node* node) {
    return node->contentSize().height * node->scaleY();
}

// Makes the loaded plate respect its anchor when it is positioned. A null from the loader is
// passed on, so the caller has to check for it.
template <class Label>
Label* loadLabel(const char* layout) {
    auto* label = loadLayout<Label>(layout);
    if (label) {
        label->setIgnoresAnchor(false);
    }
    return label;
}

// An id of 0 stands for a camp without a title, whose label then shows the level alone.
std::string titleText(int64_t titleId) {
    return titleId == 0 ? std::string() : locString(TextId{titleId});
}

}  // namespace

// The leading space lets the text be appended straight to a name.
std::string campLevelText(int level) {
    return stringFormat(" %i %s", level, locString(kLevelText).c_str());
}

MapCampInfo* MapCampInfo::Load() {
    return loadLabel<MapCampInfo>("MapCampInfo");
}

// The guild list holds this object as a listener; left there, a late answer would call a destroyed
// plate.
MapCampInfo::~MapCampInfo() {
    Client::sharedInstance()->getGuildList()->removeListener(this);
}

void MapCampInfo::bind(engine::Binder& layout) {
    layout.member("nameLayer", nameLayer_);
    layout.member("nameLabel", nameLabel_);
    layout.member("backgroundSprite", backgroundSprite_);
    layout.member("guildLabel", guildLabel_);
    layout.member("tabardLayer", tabardLayer_);
}

void MapCampInfo::onLayoutLoaded() {
    const float s = scaleFactor();
    backgroundSprite_->setIgnoresAnchor(false);
    nameLabel_->setPositionX(nameLabel_->position().x + 2 * s);
    guildLabel_->setPositionX(guildLabel_->position().x + 2 * s);
    tabardLayer_->setVisible(false);
    guildLabel_->setVisible(false);
}

// Counts the emblem even while it is hidden, so its room is kept before the clan is known. A name
// 120 wide and an emblem 40 wide at scale 0.5 need 140.
float MapCampInfo::neededWidth() const {
    return widthOf(nameLabel_) + tabardLayer_->contentSize().width * tabardLayer_->scale();
}

void MapCampInfo::setDetails(std::string text, int level, int64_t guildId) {
    if (level > 0) {
        text += campLevelText(level);
    }
    nameLabel_->setText(text);
    const engine::Size plate = backgroundSprite_->preferredSize();
    // With 140 needed, a plate 120 wide becomes 140, and one 150 wide stays as it is.
    if (neededWidth() > plate.width) {
        backgroundSprite_->setPreferredSize({neededWidth(), plate.height});
    }
    if (guildId != 0) {
        Client::sharedInstance()->getGuildList()->getGuild(guildId, this, &MapCampInfo::retrieveGuild, false);
    }
}

void MapCampInfo::retrieveGuild(const pb::guild::Guild& guild) {
    tabardLayer_->setVisible(true);
    guildLabel_->setVisible(true);
    guildLabel_->setText(guild.realtitle());
    // The new size is settled before the emblem is placed, since the emblem's position is reckoned
    // from it. The height grows by the factor, from 50 to 80, to make room for the clan's line.
    engine::Size plate = backgroundSprite_->contentSize();
    plate.height *= kClanPlateGrowth;
    plate.width = std::max(plate.width, neededWidth());
    backgroundSprite_->setPreferredSize(plate);
    tabardLayer_->setIcon(guild.guildicon_());
    const engine::Point at = backgroundSprite_->position();
    // The emblem goes to the plate's left edge, half its own height above the lower end. For a
    // plate 200 by 80 at (0, 0) and an emblem 30 high at scale 1, that is (-100, -65).
    tabardLayer_->setPosition(
        {at.x - plate.width * 0.5f,
         at.y - plate.height + tabardLayer_->contentSize().height * tabardLayer_->scale() * 0.5f});
}

MapCampUserInfo* MapCampUserInfo::Load() {
    return loadLabel<MapCampUserInfo>("MapCampUserInfo");
}

MapCampUserInfo::~MapCampUserInfo() {
    Client* client = Client::sharedInstance();
    client->getAvatarContentManager()->removeListener(this);
    client->getGuildList()->removeListener(this);
}

void MapCampUserInfo::bind(engine::Binder& layout) {
    layout.member("avatarLayer", avatarLayer_);
    layout.member("nodeSpot", nodeSpot_);
    layout.member("nodeRank", nodeRank_);
    layout.member("labelGuild", labelGuild_);
    layout.member("labelUser", labelUser_);
    layout.member("labelName", labelName_);
    layout.member("backgroundSprite", backgroundSprite_);
    layout.member("infoLayer", infoLayer_);
}

void MapCampUserInfo::onLayoutLoaded() {
    // The spinner stays until placeAvatar clears the layer for a usable picture.
    mapLabel::showSpinner(*avatarLayer_);
}

// Keeps copies of the data, because updateView and the later answers draw from the fields and not
// from the arguments.
void MapCampUserInfo::setData(const cm::ShortUserData& holder, int64_t titleId, int level,
                              const cm::ShortUserData& secondUser) {
    userData_ = holder;
    titleId_ = titleId;
    level_ = level;
    secondUser_ = secondUser;
    updateView();
}

void MapCampUserInfo::updateView() {
    Client* client = Client::sharedInstance();
    client->getAvatarContentManager()->getAvatarFromUrl(userData_.avatarurl(), this,
                                                        &MapCampUserInfo::retrieveUserAvatar);
    labelUser_->setText(userData_.nickname());
    labelName_->setText(titleText(titleId_) + campLevelText(level_));
    // Emptied first, as nodeSpot_ is below, so that a repeated update does not stack a second set
    // of icons.
    nodeRank_->removeAllChildren();
    mapLabel::showRank(*nodeRank_, userData_.rank());
    const mapLabel::Colours colours = mapLabel::coloursFor(userData_);
    labelUser_->setColor(colours.nick);
    labelGuild_->setColor(colours.clan);

    nodeSpot_->removeAllChildren();
    if (engine::Sprite* capture = MapLocationTouchView::pictureIfAny(kCaptureMark)) {
        capture->setIgnoresAnchor(false);
        nodeSpot_->addChild(capture);
    }
    nodeSpot_->setVisible(true);
    if (secondUser_.id() > 0) {
        if (engine::Sprite* second = MapLocationTouchView::pictureIfAny(kSecondMark)) {
            second->setIgnoresAnchor(false);
            // Set to the left of the capture mark: a mark 40 wide stands at x -48.
            // widthBesideMarks reads this position, so the marks must be in place before the plate
            // is measured.
            second->setPosition({-1.2f * second->contentSize().width, 0});
            nodeSpot_->addChild(second);
        }
    }

    // Until a clan is known the holder's line takes the clan's place, and the plate is two lines
    // high.
    labelGuild_->setVisible(false);
    labelUser_->setPosition(labelGuild_->position());
    // Must follow the holder's move, since it starts from that label, and precede the measuring,
    // since widthBesideMarks reads the name's position.
    placeNameOverHolder();
    const float s = scaleFactor();
    const engine::Size plate = backgroundSprite_->preferredSize();
    backgroundSprite_->setPreferredSize(
        {std::max(
             {plate.width, kPlateMargin * std::max(widthOf(labelName_), widthOf(labelUser_) + s), widthBesideMarks()}),
         heightOf(labelName_) + heightOf(labelUser_)});
    placeMarks();

    // Asked last, so that even an immediate answer finds the two-line layout finished and its
    // three-line layout is not overwritten.
    if (userData_.has_guildid() && userData_.guildid() > 0) {
        client->getGuildList()->getGuild(userData_.guildid(), this, &MapCampUserInfo::retrieveUserGuild, false);
    }
}

void MapCampUserInfo::retrieveUserGuild(const pb::guild::Guild& guild) {
    labelGuild_->setVisible(true);
    labelGuild_->setText(guild.realtitle());
    const engine::Point clan = labelGuild_->position();
    // Makes room for the clan beneath the holder. With lines of 20 for the name, 24 for the holder
    // and 20 for the clan, the plate below becomes 20 + 24 + 15 = 59 high.
    labelUser_->setPosition({clan.x, clan.y + heightOf(labelGuild_) * kLineOverlap});
    placeNameOverHolder();
    const float s = scaleFactor();
    const engine::Size plate = backgroundSprite_->preferredSize();
    const float widest = std::max({widthOf(labelName_), widthOf(labelGuild_), widthOf(labelUser_) + s});
    backgroundSprite_->setPreferredSize(
        {std::max({plate.width, kPlateMargin * widest, widthBesideMarks()}),
         heightOf(labelName_) + heightOf(labelUser_) + heightOf(labelGuild_) * kLineOverlap});
    placeMarks();
}

void MapCampUserInfo::retrieveUserAvatar(engine::Sprite* picture) {
    mapLabel::placeAvatar(*avatarLayer_, picture);
}

void MapCampUserInfo::placeNameOverHolder() {
    // The camp's name overlaps the holder's taller line by a quarter of its own height, as the holder's line overlaps
    // the clan's: a quarter of the holder's line would set the name on the holder's capitals.
    const engine::Point holder = labelUser_->position();
    // With the holder at y 10 and 24 high, and a name 20 high, the name stands at 10 + 24 - 5 =
    // 29.
    labelName_->setPosition({holder.x, holder.y + heightOf(labelUser_) - heightOf(labelName_) * (1 - kLineOverlap)});
}

float MapCampUserInfo::widthBesideMarks() const {
    // The marks stand at the plate's top right corner, in the camp name's line: the plate grows until they clear it.
    float marks = 0;
    for (const auto& mark : nodeSpot_->children()) {
        // Takes a mark's x as its middle and measures how far it reaches to the left: at x -48 and
        // 40 wide, that is 48 + 20 = 68. The mark reaching furthest decides.
        marks = std::max(marks, -mark->position().x + widthOf(mark.get()) / 2);
    }
    // The five units match the distance placeMarks keeps from the right edge; the last one is the
    // gap between name and marks.
    return labelName_->position().x + widthOf(labelName_) + marks + 5 * scaleFactor() + scaleFactor();
}

// Runs after the plate has its new width, which both the marks' x and this layer's own width
// follow.
void MapCampUserInfo::placeMarks() {
    const float s = scaleFactor();
    const float plateWidth = backgroundSprite_->preferredSize().width;
    nodeSpot_->setPosition({plateWidth - 5 * s, nodeSpot_->position().y + 2 * s});
    setContentSize({plateWidth, contentSize().height});
}
