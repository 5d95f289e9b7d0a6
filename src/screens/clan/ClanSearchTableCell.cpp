/*
 * Fills one row of a clan list from a guild message and passes its button presses on to whoever
 * set the callbacks. Loading picks one of two layouts, binds their nodes and starts a periodic
 * tick. The row keeps its own copy of the clan: setGuild stores it, and the background, the place
 * display and both buttons read from that copy, so setGuild has to come before setPlaceInTop. The
 * tick only redraws the background, which depends on the player's own clan data and can change
 * while the row stays as it is.
 */
#include "screens/clan/ClanSearchTableCell.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/StaticData.h"
#include "screens/clan/TabardIconBig.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

// How often, in milliseconds, the row compares itself again with the player's clan and requests.
constexpr int64_t kBackgroundPeriodMs = 1000;
// Before the list's own touches, as the buttons of every row of the clan's lists, so that a row's buttons and not the
// list take their taps.
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr float kPlacePictureScale = 0.8f;
// Places 1 to 3 get a picture and place 4 is the first shown as a number.
constexpr int kPicturedPlaces = 3;
constexpr engine::Color kFullColor{255, 0, 0};
constexpr engine::Color kRoomColor{255, 255, 255};

}  // namespace

ClanSearchTableCell* ClanSearchTableCell::load(bool top) {
    return loadLayout<ClanSearchTableCell>(top ? "ClanTopTableCell" : "ClanSearchTableCell");
}

ClanSearchTableCell::~ClanSearchTableCell() {
    // The process center was given a bare pointer to this row, so the row must withdraw it before
    // it goes.
    Client::sharedInstance()->getProcessCenter()->removeListner(this);
}

// Both layouts bind through this one list. An optional node that a layout lacks leaves its pointer
// null, so each use of one has to be checked first.
void ClanSearchTableCell::bind(engine::Binder& layout) {
    layout.member("clanName", clanName_);
    layout.optionalMember("headName", headName_);
    layout.optionalMember("rankIco", rankIco_);
    layout.member("countLabel", countLabel_);
    layout.member("valorLabel", valorLabel_);
    layout.member("tabardLayer", tabardLayer_);
    layout.member("viewButton", viewButton_);
    layout.optionalMember("userButton", userButton_);
    layout.optionalMember("nodeTop", nodeTop_);
    layout.optionalMember("labelTop", labelTop_);
    layout.optionalMember("layerLevel", layerLevel_);
    layout.optionalMember("labelLevel", labelLevel_);
    layout.optionalMember("labelActivity", labelActivity_);
    layout.member("spriteClanOther", spriteClanOther_);
    layout.member("spriteClanMy", spriteClanMy_);
    layout.member("spriteClanTry", spriteClanTry_);
    layout.selector("onViewButtonPress", &ClanSearchTableCell::onViewButtonPress);
    layout.selector("onUserButtonPress", &ClanSearchTableCell::onUserButtonPress);
}

void ClanSearchTableCell::onLayoutLoaded() {
    for (engine::Button* button : {viewButton_, userButton_}) {
        if (button) {
            button->setTouchPriority(kButtonPriority);
        }
    }
    // These stay hidden until setPlaceInTop shows them. The cast gives both list entries the same
    // type, without which the loop's list would not compile.
    for (engine::Node* hidden : {nodeTop_, static_cast<engine::Node*>(layerLevel_)}) {
        if (hidden) {
            hidden->setVisible(false);
        }
    }
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kBackgroundPeriodMs);
}

void ClanSearchTableCell::setSelector(ViewCallback view, UserCallback user) {
    viewCallback_ = std::move(view);
    userCallback_ = std::move(user);
}

void ClanSearchTableCell::setGuild(const pb::guild::Guild& guild) {
    guild_ = guild;
    clanName_->setText(guild.realtitle());
    // The larger of the stated count and the members actually listed: a count of 30 with only the
    // head listed gives 30, and a count of 0 with 12 listed gives 12.
    const int members = std::max(guild.memscount_(), guild.members__size());
    const pb::guild::GuildLevel* level = MyGuild::getLevel(guild.guildlevel());
    if (level) {
        countLabel_->setText(formatText("%i/%i", members, level->guildcapacity()));
        // With room for 50, 50 members show in red and 49 in white. The color is set on both
        // branches because the label may still have the one from an earlier clan.
        countLabel_->setColor(members == level->guildcapacity() ? kFullColor : kRoomColor);
    } else {
        // A level that the static data does not know has no room to show.
        countLabel_->setText(formatText("%i/--", members));
        countLabel_->setColor(kRoomColor);
    }
    valorLabel_->setText(formatText("%lli", static_cast<long long>(guild.strength())));
    tabardLayer_->setIcon(guild.guildicon_());
    tabardLayer_->setLevel(-1);
    for (const pb::guild::GuildMember& member : guild.members_()) {
        if (member.role() != pb::guild::HEAD || !headName_) {
            continue;
        }
        headName_->setText(member.sud_().nickname());
        const go::RankLevel* rank = StaticData::find(StaticData::current().getRankMap(), member.sud_().rank());
        // With no known rank, no resource name or no such frame, the icon keeps the picture it
        // had.
        if (rankIco_ && rank && !rank->baseresourcename().empty()) {
            if (engine::SpriteFrame* frame =
                    ContentManager::current().spriteFrameInternal(rank->baseresourcename() + ".png")) {
                rankIco_->setFrame(frame);
            }
        }
    }
    updateBack();
}

// The pointer leads into the row's own copy of the clan and is good only until the next setGuild
// or the row's end.
const pb::guild::GuildMember* ClanSearchTableCell::getGuildHead() const {
    for (const pb::guild::GuildMember& member : guild_.members_()) {
        if (member.role() == pb::guild::HEAD) {
            return &member;
        }
    }
    return nullptr;
}

void ClanSearchTableCell::updateBack() {
    spriteClanOther_->setVisible(false);
    spriteClanMy_->setVisible(false);
    spriteClanTry_->setVisible(false);
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    // The player's own clan is tested before the requests, so it shows as his even if it is also
    // among them. Its mark appears together with the ordinary background, while a requested clan's
    // replaces it.
    if (mine.HasGuildAndRole() && mine.getGuild().guild().id() == guild_.id()) {
        spriteClanOther_->setVisible(true);
        spriteClanMy_->setVisible(true);
        return;
    }
    const auto& requested = mine.getGuild().guilds();
    const bool asked =
        std::ranges::any_of(requested, [&](const pb::guild::Guild& clan) { return clan.id() == guild_.id(); });
    (asked ? spriteClanTry_ : spriteClanOther_)->setVisible(true);
}

void ClanSearchTableCell::setPlaceInTop(int place) {
    if (userButton_) {
        userButton_->setEnabled(false);
    }
    if (headName_) {
        headName_->setVisible(false);
    }
    if (rankIco_) {
        rankIco_->setVisible(false);
    }
    if (guild_.has_guildlevel() && layerLevel_ && labelLevel_) {
        // Moves the level badge left by half the emblem's width and keeps its height: an emblem at
        // x 100 and 60 wide puts it at x 70.
        layerLevel_->setPosition(
            {tabardLayer_->position().x - tabardLayer_->contentSize().width / 2, layerLevel_->position().y});
        labelLevel_->setText(std::to_string(guild_.guildlevel()));
        layerLevel_->setVisible(true);
    }
    if (guild_.has_prevseasonscore() && labelActivity_) {
        labelActivity_->setText(std::to_string(guild_.prevseasonscore()));
    }
    if (!nodeTop_ || !labelTop_) {
        return;
    }
    nodeTop_->setVisible(true);
    if (place > kPicturedPlaces) {
        labelTop_->setVisible(true);
        labelTop_->setText(std::to_string(place));
        // The row may have shown one of the first places before, and that picture would otherwise
        // stay beside the number.
        if (positionPicture_) {
            positionPicture_->setVisible(false);
        }
        return;
    }
    engine::SpriteFrame* frame =
        ContentManager::current().spriteFrameInternal(formatText("ico_position_%i.png", place));
    // The sprite is made once, for the first pictured place, and later places only change its
    // frame.
    if (!positionPicture_ && frame) {
        positionPicture_ = engine::create<engine::Sprite>(frame);
        positionPicture_->setScale(kPlacePictureScale);
        nodeTop_->addChild(positionPicture_);
    } else if (positionPicture_ && frame) {
        positionPicture_->setFrame(frame);
    }
    if (positionPicture_) {
        positionPicture_->setVisible(true);
    }
    labelTop_->setVisible(false);
}

void ClanSearchTableCell::onViewButtonPress() {
    if (viewCallback_) {
        viewCallback_(guild_);
    }
}

void ClanSearchTableCell::onUserButtonPress() {
    const pb::guild::GuildMember* head = getGuildHead();
    // A press does nothing on a clan without a listed head, or when the player is that head
    // himself.
    if (!head || head->sud_().id() == Client::sharedInstance()->getUser().id() || !userCallback_) {
        return;
    }
    // The callback gets a copy because it also receives the row, and a setGuild on it would
    // replace the clan that the head pointer leads into.
    const pb::guild::GuildMember copy = *head;
    userCallback_(this, copy);
}
