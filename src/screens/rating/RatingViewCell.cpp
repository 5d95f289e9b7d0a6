/*
 * Draws one row of a rating and opens the player menu when it is pressed. `setModel` stores the
 * value and redraws through `updateView`, which shows a player or a clan depending on the rating
 * set beforehand. Clan details are requested from the guild list and arrive in `onGetGuild`, so a
 * clan row starts blank and is filled later. Rows are reused, so a redraw clears or overwrites
 * what the previous place left visible.
 */
#include "screens/rating/RatingViewCell.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/clan/TabardIconBig.h"
#include "screens/player/UserPopupMenuView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/UserDataView.h"

namespace {

constexpr TextId kHiddenScoreText{41996633};
// Popup, button and the list's table sit at 60, 70 and 76 above the same base. Changing one can
// alter which of them gets a touch first.
constexpr int kButtonPriority = kFirstTouchPriority + 70;
constexpr int kPopupPriority = kFirstTouchPriority + 60;
constexpr engine::Color kMyPlaceColor{130, 255, 39};
constexpr int64_t kMedals = 3;

}  // namespace

RatingViewCell* RatingViewCell::Load() {
    return loadLayout<RatingViewCell>("RatingViewCell");
}

RatingViewCell::RatingViewCell() : popupMenu_(engine::create<UserPopupMenuView>()) {
    for (const cm::Ratings kind : {cm::R_RES_SPEND, cm::R_RES_PVP, cm::R_RES_PVE}) {
        ratingIcons_[kind] = "mini_all.png";
    }
    ratingIcons_[cm::R_STRENGTH] = "ico_battle.png";
    ratingIcons_[cm::R_SPIRITS] = "icon_scull_small.png";
    ratingIcons_[cm::R_GLORY] = "icon_fame.png";
    ratingIcons_[cm::R_NYTOYS] = "mini_ball_ny.png";
    for (const cm::Ratings kind : {cm::R_MOR_1, cm::R_MOR_2, cm::R_MOR_3, cm::R_MOR_4}) {
        ratingIcons_[kind] = "icon_morwick_influence.png";
    }
    // This icon depends on the event known when the cell is built. With no event, or no item type
    // for its flag, the map gets no entry and `updateView` leaves the picture empty.
    if (const go::CTFEvent* event = Client::sharedInstance()->getCTFModel()->getCTFEvent()) {
        LOG_WARNING("%lli %lli", static_cast<long long>(event->flagitemid()), static_cast<long long>(event->id()));
        if (const go::ItemType* flag = StaticData::find(StaticData::current().getItemTypeMap(), event->flagitemid())) {
            ratingIcons_[cm::R_CTF] = flag->altbaseresourcename() + ".png";
        }
    }
}

// A guild request made with `this` may still be waiting when the row goes away, so its listener
// has to be withdrawn here.
RatingViewCell::~RatingViewCell() {
    Client::sharedInstance()->getAvatarContentManager()->removeListener(this);
    Client::sharedInstance()->getGuildList()->removeListener(this);
}

bool RatingViewCell::isClanRating(cm::Ratings ratings) {
    return ratings == cm::R_MOR_1 || ratings == cm::R_MOR_2 || ratings == cm::R_MOR_3 || ratings == cm::R_MOR_4;
}

void RatingViewCell::bind(engine::Binder& layout) {
    layout.member("valueLabel", valueLabel_);
    layout.member("ratingLabel", ratingLabel_);
    layout.member("ratingImgNode", ratingImgNode_);
    layout.member("userData", userData_);
    layout.member("highlight", highlight_);
    layout.member("pictureNode", pictureNode_);
    layout.member("clanLayer", clanLayer_);
    layout.member("tabardLayer", tabardLayer_);
    layout.member("clanName", clanName_);
    layout.member("buttonUser", buttonUser_);
    layout.selector("onUserPress", &RatingViewCell::onUserPress);
}

void RatingViewCell::onLayoutLoaded() {
    buttonUser_->setTouchPriority(kButtonPriority);
}

void RatingViewCell::setModel(const cm::RatingValue& value) {
    // The row keeps its own copy, since the list replaces its rows with the next answer while
    // `onGetGuild` and `onUserPress` still need this value.
    value_ = value;
    // A reused row must not take the late answer about the clan that it showed before.
    Client::sharedInstance()->getGuildList()->removeListener(this);
    updateView();
}

void RatingViewCell::updateView() {
    valueLabel_->setText(GraphicUtils::makeMoneyFormatString(value_.value(), " ", 3));
    ratingLabel_->setText(formatText("%lli", static_cast<long long>(value_.id())));
    // Place and amount are tested separately: a place of -1 with an amount of 500 shows dashes for
    // the place and still prints the amount.
    if (value_.id() < 0) {
        ratingLabel_->setText("---");
    }
    if (value_.value() < 0) {
        valueLabel_->setText("---");
    }

    if (isClanRating(ratings_)) {
        // Zones are numbered from 0 without a known count; the loop ends at the first null layer.
        for (int zone = 0; engine::Layer* layer = tabardLayer_->getZoneLayer(zone); ++zone) {
            layer->removeAllChildren();
        }
        clanName_->setText({});
        // In a clan rating `userid()` holds the guild's id. Emblem and name are cleared before
        // this call, because clearing them after it would wipe an answer delivered from within it.
        Client::sharedInstance()->getGuildList()->getGuild(value_.userid(), this, &RatingViewCell::onGetGuild, false);
        userData_->setVisible(false);
        clanLayer_->setVisible(true);
        const MorwickWorldModel& event = *Client::sharedInstance()->getMorwickWorldModel();
        const int64_t divider = StaticData::current().getGlobalIntByKey(
            pb::constants::GlobalConstants::kMorwickFightTimeDividerFieldNumber);
        LOG_WARNING("Divider:%i %lli", event.getPeriodIndex(), static_cast<long long>(divider));
        // During the fight phase the amount is shown in one period only: with a divider of 7,
        // index 6 shows it and the others show the replacement text. This has to follow the
        // earlier `setText` calls on the label, which it overrides.
        if (event.getPhase() == MorwickWorldModel::FIGHT && divider != int64_t{event.getPeriodIndex()} + 1) {
            valueLabel_->setText(locString(kHiddenScoreText));
        }
    } else {
        // A value without player data gets an empty profile, so the previous player does not stay
        // on a reused row.
        userData_->setSud(value_.has_sud_() ? value_.sud_() : cm::ShortUserData());
        userData_->setVisible(true);
        clanLayer_->setVisible(false);
    }

    // `setIsMe` only stores the flag; colour and highlight change at the next `setModel`.
    ratingLabel_->setColor(isMe_ ? kMyPlaceColor : engine::kWhite);
    highlight_->setVisible(isMe_);

    ContentManager& content = ContentManager::current();
    ratingImgNode_->removeAllChildren();
    // Place 2 looks for "ico_position_2.png", while place 0, negative places and place 4 onwards
    // get no medal. A picture that is not found leaves the node empty.
    if (value_.id() >= 1 && value_.id() <= kMedals) {
        const std::string medal = formatText("ico_position_%lli.png", static_cast<long long>(value_.id()));
        if (content.spriteFrameInternal(medal)) {
            ratingImgNode_->addChild(content.sprite(medal));
        }
    }
    pictureNode_->removeAllChildren();
    if (const auto icon = ratingIcons_.find(ratings_); icon != ratingIcons_.end()) {
        if (content.spriteFrameInternal(icon->second)) {
            pictureNode_->addChild(content.sprite(icon->second));
        }
    }
}

void RatingViewCell::onGetGuild(const pb::guild::Guild& guild) {
    // By the time the guild arrives the row may show a player rating or another clan; the answer
    // counts only if its id is the one now displayed.
    if (!isClanRating(ratings_) || guild.id() != value_.userid()) {
        return;
    }
    tabardLayer_->setIcon(guild.has_guildicon_() ? guild.guildicon_() : pb::guild::GuildIcon());
    clanName_->setText(guild.title());
}

void RatingViewCell::onUserPress() {
    // Clan rows hide the player data, so a press on them opens nothing.
    if (!userData_->isVisible()) {
        return;
    }
    // The button's position is relative to its parent, so the parent converts it to the world
    // point where the menu opens.
    const engine::Point at = buttonUser_->parent()->toWorld(buttonUser_->position());
    popupMenu_->updateEditMenu(kPopupPriority, value_.sud_(), at, true, true);
}
