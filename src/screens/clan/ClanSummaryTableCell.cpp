/*
 * Shows one player of the clan list, either a member or someone asking to join. Load builds the
 * row from its layout, then setMember or setProposal fills it; both pass through fill for the
 * parts they share. setManagable decides which buttons the viewer gets, and showGiftLeft only
 * changes how the gift box looks. Because fill can hide the gift button and setManagable can show
 * it again, the later of the two calls decides. Presses are passed on to callbacks set from
 * outside.
 */
#include "screens/clan/ClanSummaryTableCell.h"

#include <array>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/content/ShaderCollection.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/clan/ClanRules.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/UserDataView.h"

namespace {

constexpr int kButtonPriority = kFirstTouchPriority + 89;
// Finds the special gift picture among the gift button's children, as no field keeps a pointer to
// it.
constexpr int kSpecialGiftTag = 100;
constexpr TextId kRequestText{728735};
constexpr engine::Color kStrangerColor{255, 0, 0};
constexpr engine::Color kNoGiftLeftColor{150, 150, 150};

struct RoleText {
    pb::guild::GuildRole role;
    TextId text;
};
constexpr std::array<RoleText, 5> kRoleTexts{{
    {pb::guild::HEAD, 728717},
    {pb::guild::HEAD_HELPER, 728726},
    {pb::guild::GENERAL, 728723},
    {pb::guild::MEMBER, 728729},
    {pb::guild::NOTINGUILD, 728732},
}};

// A role missing from kRoleTexts gives an empty text, so a new role needs an entry there to be
// named in the row.
std::string roleText(pb::guild::GuildRole role) {
    for (const RoleText& entry : kRoleTexts) {
        if (entry.role == role) {
            return locString(entry.text);
        }
    }
    return {};
}

int64_t serverTime() {
    return Client::sharedInstance()->getProcessCenter()->getServerTime();
}

}  // namespace

ClanSummaryTableCell* ClanSummaryTableCell::Load() {
    return loadLayout<ClanSummaryTableCell>("ClanSummaryTableCell");
}

// The names must match those in the layout. onLayoutLoaded uses several of these fields without a
// null check, so they have to be connected before it runs.
void ClanSummaryTableCell::bind(engine::Binder& layout) {
    layout.member("counter", counter_);
    layout.member("userData", userDataView_);
    layout.member("valorLabel", valorLabel_);
    layout.member("valorIcon", valorIcon_);
    layout.member("layerActivity", layerActivity_);
    layout.member("labelActivity", labelActivity_);
    layout.member("editButton", editButton_);
    layout.member("giftButton", giftButton_);
    layout.selector("onEditButtonPress", &ClanSummaryTableCell::onEditButtonPress);
    layout.selector("onGiftButtonPress", &ClanSummaryTableCell::onGiftButtonPress);
}

void ClanSummaryTableCell::onLayoutLoaded() {
    // Both buttons start hidden and appear only when setManagable allows them.
    for (engine::Button* button : {editButton_, giftButton_}) {
        button->setTouchPriority(kButtonPriority);
        button->setVisible(false);
    }
    // The picture may be unavailable; the gift button then has no such child, which is why later
    // lookups by tag test for null.
    if (engine::Sprite* special = ContentManager::current().sprite("icon_clan_gift_sp.png")) {
        special->setAnchor({0, 0});
        special->setPosition({0, 0});
        special->setTag(kSpecialGiftTag);
        special->setVisible(false);
        giftButton_->addChild(special);
    }
    layerActivity_->setVisible(false);
}

// Common part of members and requests. A player who is not active by server time counts as
// strength 0, and anything below 1 shows dashes in place of a number and hides the icon and the
// gift button.
void ClanSummaryTableCell::fill(const cm::ShortUserData& player, int64_t strength, int score) {
    userData_ = player;
    // Only those seen lately show their valor.
    const int64_t valor = clanRules::isActive(player, serverTime()) ? strength : 0;
    if (valor < 1) {
        valorIcon_->setVisible(false);
        giftButton_->setVisible(false);
        valorLabel_->setText("---");
    } else {
        valorIcon_->setVisible(true);
        valorLabel_->setText(formatText("%lli", static_cast<long long>(player.strength())));
    }
    // A negative score is shown as 0, which covers the -1 that setProposal passes for a player
    // without a season score.
    labelActivity_->setText(formatText("%d", std::max(score, 0)));
    userDataView_->setSud(player);
}

void ClanSummaryTableCell::setMember(const pb::guild::GuildMember& member) {
    // Each setter writes the flag and only its own message, so getIsNeofit tells which of
    // getMember and getProposal belongs to the present content.
    isProposal_ = false;
    member_ = member;
    fill(member.sud_(), member.strength(), member.currentseasonscore());
    userDataView_->setGuildLabel(roleText(member.role()));
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    const pb::guild::GuildRole own = mine.getRole();
    const bool officer = own == pb::guild::HEAD || own == pb::guild::HEAD_HELPER || own == pb::guild::GENERAL;
    // The online state stays Unknown unless all conditions hold: the message carries the field,
    // the viewer is in a clan and is one of its three officer roles, and the player belongs to
    // that same clan. A plain MEMBER thus sees Unknown even when the field is filled.
    UserDataView::OnlineMode mode = UserDataView::OnlineMode::Unknown;
    if (member.has_online_() && mine.HasGuild() && officer && mine.isInAndHasRole(member.sud_().id())) {
        mode = member.online_() ? UserDataView::OnlineMode::Online : UserDataView::OnlineMode::Offline;
    }
    userDataView_->setOnlineMode(mode);
}

void ClanSummaryTableCell::setProposal(const pb::guild::GuildMemberProposal& proposal) {
    isProposal_ = true;
    proposal_ = proposal;
    fill(proposal.sud_(), proposal.strenght_(), -1);
    userDataView_->setGuildLabel(locString(kRequestText));
    // Other people's requests get a red name; the player's own request keeps the normal colour.
    if (proposal.sud_().id() != Client::sharedInstance()->getUser().id()) {
        userDataView_->setNickColor(kStrangerColor);
    }
}

void ClanSummaryTableCell::setCounter(int n) {
    counter_->setText(formatText("%i.", n));
}

// The edit button follows the argument alone. Gift box and season score depend on the viewer's
// clan: for a player outside it both are hidden, whatever editable says.
void ClanSummaryTableCell::setManagable(bool editable, int64_t userId) {
    editButton_->setVisible(editable);
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    if (!mine.isInAndHasRole(userId)) {
        giftButton_->setVisible(false);
        layerActivity_->setVisible(false);
        return;
    }
    const bool given = Client::sharedInstance()->getCountry()->isUserWithGift(userId);
    // Nobody gets a gift box on his own row, nor on that of a player who already has a gift.
    if (given || userId == Client::sharedInstance()->getUser().id()) {
        giftButton_->setVisible(false);
    } else {
        giftButton_->setVisible(true);
        if (engine::Node* special = giftButton_->childByTag(kSpecialGiftTag)) {
            // The special picture marks the box only for a HEAD_HELPER who can send a special gift
            // at this moment.
            special->setVisible(mine.canSendSpecialGift() && mine.getRole() == pb::guild::HEAD_HELPER);
        }
    }
    layerActivity_->setVisible(true);
}

// Changes neither visibility nor touch handling, so the press still reaches onGiftButtonPress.
void ClanSummaryTableCell::showGiftLeft(bool left) {
    // Mends gift boxes that looked live with no gift left, where a press only tells when the next gift is ready.
    engine::ShaderProgram* grey = left ? nullptr : ShaderCollection::current().getProgramm(ShaderCollection::GRAYSCALE);
    const engine::Color color = left ? engine::kWhite : kNoGiftLeftColor;
    giftButton_->setShader(grey);
    giftButton_->setColor(color);
    // The special picture is a node of its own and is greyed separately; otherwise it would stay
    // bright on a dim box.
    if (engine::Node* special = giftButton_->childByTag(kSpecialGiftTag)) {
        special->setShader(grey);
        if (engine::Tintable* tint = special->tintable()) {
            tint->setColor(color);
        }
    }
}

void ClanSummaryTableCell::onEditButtonPress() {
    // A row without a callback ignores the press. The row passes itself, so one callback can serve
    // the whole list.
    if (editCallback_) {
        editCallback_(this);
    }
}

void ClanSummaryTableCell::onGiftButtonPress() {
    if (giftCallback_) {
        giftCallback_(this);
    }
}
