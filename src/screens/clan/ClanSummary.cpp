/*
 * Fills and drives the panel that shows one clan, either the player's own or one found by a
 * search. The layout's nodes are bound first and then finished in onLayoutLoaded, which hides what
 * only some players may see. For the player's own clan, loadMyClan puts the requests into the
 * table, calls loadClan for the part that both kinds of clan share, and then adds what only
 * members see. Another clan goes through loadClan alone. Both paths leave the shown clan in clan_
 * and the gift counts in fields, which the button handlers read later to call back to the owner or
 * to send a command.
 */
#include "screens/clan/ClanSummary.h"

#include <algorithm>
#include <vector>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/ClanCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/ClanRules.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/clan/ClanLevels.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/clan/TabardIconBig.h"
#include "screens/post/NewLetterView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/stubEditBoxDelegate.h"
#include "ui/widget/window/WindowHelpView.h"

namespace {

// The panel's buttons and its requirement field share this number; the letter window opened from
// the panel gets one that is 14 lower.
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr int kLetterPriority = kFirstTouchPriority + 75;
// Seventeen characters are more than an int can hold, so this limit does not bound the value; the
// text is parsed on Save and refused there when no number comes out.
constexpr int kMaxRateLength = 17;
constexpr float kInputShare = 0.95f;
constexpr float kHelpLabelShare = 0.9f;
constexpr float kSearchCrop = 40;
constexpr engine::Color kInkColor{93, 53, 0};
constexpr engine::Color kShortColor{255, 0, 0};

constexpr TextId kAttentionText{1694298};
constexpr TextId kOkText{40175125};
constexpr TextId kMembersText{642082};
constexpr TextId kGiftsText{42099909};
constexpr TextId kJoinText{672273};
constexpr TextId kMoreText{40919533};
constexpr TextId kDisbandText{24683};
constexpr TextId kLeaveText{1413041};
constexpr TextId kSaveText{1425306};
constexpr TextId kUpgradeText{11004};
constexpr TextId kBonusText{22978};
constexpr TextId kNotOpenText{1429407};
constexpr TextId kSmallStorageText{262834};
constexpr TextId kInvalidRateTitle{10892};
constexpr TextId kInvalidRateText{20073020};
constexpr TextId kGiftRefreshText{40320239};

// Ties a label field to its text through a pointer to member, so that one loop can set them all.
// Only fields of type Ref<Label> fit.
struct FixedText {
    engine::Ref<engine::Label> ClanSummary::*label;
    TextId text;
};

}  // namespace

ClanSummary* ClanSummary::Load() {
    return loadLayout<ClanSummary>("ClanSummary");
}

ClanSummary::~ClanSummary() {
    closeInfo();
    // The proxy is made late in onLayoutLoaded, so a panel destroyed before that has none to
    // delete.
    if (rateProxy_) {
        rateProxy_->safeDelete();
    }
}

// The strings are the names that the layout uses for its nodes and button actions, so a name
// changed on one side must change on the other. onLayoutLoaded dereferences many of these fields
// without a test, and therefore relies on this having run.
void ClanSummary::bind(engine::Binder& layout) {
    layout.member("tabardLayer", tabardLayer_);
    layout.member("notAClan", notAClan_);
    layout.member("tableLayer", tableLayer_);
    layout.member("clanName", clanName_);
    layout.member("clanDescription", clanDescription_);
    layout.member("membersLabelHead", membersLabelHead_);
    layout.member("membersLabelHead2", membersLabelHead2_);
    layout.member("valorLabelHead", valorLabelHead_);
    layout.member("valorLabelCount", valorLabelCount_);
    layout.member("labelValorRequestText", labelValorRequestText_);
    layout.member("labelValorRequestImg", labelValorRequestImg_);
    layout.member("labelValorRequestValue", labelValorRequestValue_);
    layout.member("joinLayer", joinLayer_);
    layout.member("layerJoin", layerJoin_);
    layout.member("joinCost", joinCost_);
    layout.member("joinValor", joinValor_);
    layout.member("joinButton", joinButton_);
    layout.member("rateRestrictionLayer", rateRestrictionLayer_);
    layout.member("needRateLabel", needRateLabel_);
    layout.member("needRateCount", needRateCount_);
    layout.member("needRateRestriction", needRateRestriction_);
    layout.member("leaveLayer", leaveLayer_);
    layout.member("leaveButton", leaveButton_);
    layout.member("editButton", editButton_);
    layout.member("saveLayer", saveLayer_);
    layout.member("saveButton", saveButton_);
    layout.member("guildDescInputLayer", guildDescInputLayer_);
    layout.member("layerInputPublic", layerInputPublic_);
    layout.member("layerInputPrivate", layerInputPrivate_);
    layout.member("rateInputLayer", rateInputLayer_);
    layout.member("openKeyboardButton", openKeyboardButton_);
    layout.member("buttonInputPrivate", buttonInputPrivate_);
    layout.member("layerMembers", layerMembers_);
    layout.member("layerCard", layerCard_);
    layout.member("layerFigures", layerFigures_);
    layout.member("buttonBroadcast", buttonBroadcast_);
    layout.member("buttonUpgrade", buttonUpgrade_);
    layout.member("giftsLayer", giftsLayer_);
    layout.member("labelGiftHead", labelGiftHead_);
    layout.member("giftsLeftLabel", giftsLeftLabel_);
    layout.member("labelJoinOverflow", labelJoinOverflow_);
    layout.member("layerBonus", layerBonus_);
    layout.member("labelBonusHead", labelBonusHead_);
    layout.member("labelBonusValue", labelBonusValue_);
    layout.member("layerActivityScore", layerActivityScore_);
    layout.member("labelActivityScoreHeader", labelActivityScoreHeader_);
    layout.member("labelActivityScoreValue", labelActivityScoreValue_);
    layout.member("layerSeasonTime", layerSeasonTime_);
    layout.member("labelSeasonTimeHeader", labelSeasonTimeHeader_);
    layout.member("timeLayerSeason", timeLayerSeason_);
    layout.member("layerSupportRequest", layerSupportRequest_);
    layout.member("labelSupportRequestHeader", labelSupportRequestHeader_);
    layout.member("labelSupportRequestValue", labelSupportRequestValue_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("backGround", backGround_);
    layout.member("labelDescPublicHead", labelDescPublicHead_);
    layout.member("labelDescPrivateHead", labelDescPrivateHead_);
    layout.member("layerFastHelp", layerFastHelp_);
    layout.selector("onJoinButtonPress", &ClanSummary::onJoinButtonPress);
    layout.selector("onLeaveButtonPress", &ClanSummary::onLeaveButtonPress);
    layout.selector("onOpenKeyboardButtonPress", &ClanSummary::onOpenKeyboardButtonPress);
    layout.selector("onEditButtonPress", &ClanSummary::onEditButtonPress);
    layout.selector("onButtonBroadcastPress", &ClanSummary::onButtonBroadcastPress);
    layout.selector("onSaveButtonPress", &ClanSummary::onSaveButtonPress);
    layout.selector("onButtonUpgradePress", &ClanSummary::onButtonUpgradePress);
    layout.selector("onButtonInputPrivatePress", &ClanSummary::onButtonInputPrivatePress);
    layout.selector("onButtonHelpClosePress", &ClanSummary::onButtonHelpClosePress);
}

void ClanSummary::onLayoutLoaded() {
    for (engine::Button* button :
         {openKeyboardButton_.get(), buttonInputPrivate_.get(), editButton_.get(), buttonBroadcast_.get(),
          saveButton_.get(), buttonUpgrade_.get(), joinButton_.get(), leaveButton_.get()}) {
        button->setTouchPriority(kButtonPriority);
    }
    // These start hidden and are turned on by the method that knows the player's standing. Gifts,
    // season, support requests and prize are shown by loadMyClan and not by loadClan, so another
    // clan's panel goes without them.
    for (engine::Node* hidden : std::initializer_list<engine::Node*>{
             leaveLayer_, saveLayer_, buttonUpgrade_, editButton_, buttonBroadcast_, giftsLayer_, rateRestrictionLayer_,
             guildDescInputLayer_, labelJoinOverflow_, layerSeasonTime_, layerSupportRequest_, prizeLayer_,
             layerFastHelp_}) {
        hidden->setVisible(false);
    }
    for (engine::Button* button : {joinButton_.get(), leaveButton_.get(), saveButton_.get(), buttonUpgrade_.get()}) {
        button->setTitleFont(fonts::kLargeShadow);
    }
    // On a tall screen the members' list grows into the room that the HUD leaves, on the clan's own page as on a
    // page of a search; the card and the figures beside it read from the top and rise whole with the window's top,
    // and so does the quick help's note on the card.
    hudClearance::growsAtItsOwnLine(*this, *tableLayer_);
    for (engine::Node* part : std::initializer_list<engine::Node*>{layerCard_, layerFigures_, notAClan_}) {
        hudClearance::keepsToTheTop(*part);
    }
    // The note is looked up by name rather than bound, and a layout without it is accepted.
    if (auto* note = findNamed<engine::Node>(*layerFastHelp_, "layerHelpDescription")) {
        hudClearance::keepsToTheTop(*note);
    }
    leaveButton_->setTitle(locString(kLeaveText));
    saveButton_->setTitle(locString(kSaveText));
    buttonUpgrade_->setTitle(locString(kUpgradeText));

    // At the body text's size: seven scaled points drew what a player types too small to read on a small phone.
    const float fontSize = fonts::kTypedSize;
    // Makes a text field of 95% of its holder in both directions, so a holder of 200 by 100 gets a
    // field of 190 by 95. The holder takes it as a child, and the caller keeps it in a Ref as
    // well.
    const auto makeField = [&](engine::Layer& holder, engine::Point anchor, engine::Point at) {
        const engine::Size size = holder.contentSize();
        auto* field = engine::create<engine::TextField>(
            engine::Size{size.width * kInputShare, size.height * kInputShare}, fonts::kTyped, fontSize);
        field->setColor(kInkColor);
        field->setAnchor(anchor);
        field->setPosition(at);
        holder.addChild(field);
        return field;
    };
    const engine::Size publicSize = layerInputPublic_->contentSize();
    // The public text is centred in its holder, while the private one below stands on the middle
    // of its holder's bottom edge.
    publicInput_ = makeField(*layerInputPublic_, {0.5f, 0.5f}, {publicSize.width / 2, publicSize.height / 2});
    privateInput_ = makeField(*layerInputPrivate_, {0.5f, 0}, {layerInputPrivate_->contentSize().width / 2, 0});
    // Its box grows with the members' list on a tall screen; the text it holds starts at its top.
    hudClearance::keepsToTheTop(*publicInput_);

    const engine::Size rateSize = rateInputLayer_->contentSize();
    // The box is two scaled points lower than its holder and starts at the bottom left corner,
    // which leaves the gap along the top.
    rateInput_ = engine::create<engine::EditBox>(engine::Size{rateSize.width, rateSize.height - scaled(2)},
                                                 ContentManager::current().scale9Sprite("white_field.png"));
    rateInput_->setFont(fonts::kTyped, fontSize);
    rateInput_->setAnchor({0, 0});
    rateInput_->setPosition({0, 0});
    rateInput_->setFontColor(kInkColor);
    rateInput_->setReturnKind(engine::EditBox::ReturnKind::Done);
    rateInput_->setMaxLength(kMaxRateLength);
    rateInput_->setTouchPriority(kButtonPriority);
    rateInputLayer_->addChild(rateInput_);
    rateProxy_ = stubEditBoxDelegate::createTS(nullptr, rateInput_);

    // The table stands inside a member function because the fields it points to are private. It is
    // static, so it holds ids and not strings: the words are looked up for each panel that is
    // loaded.
    static const FixedText kFixedTexts[] = {
        {&ClanSummary::needRateLabel_, 20073008},         {&ClanSummary::needRateRestriction_, 20073011},
        {&ClanSummary::valorLabelHead_, 28176},           {&ClanSummary::membersLabelHead_, 642082},
        {&ClanSummary::membersLabelHead2_, 642082},       {&ClanSummary::giftsLeftLabel_, 20073011},
        {&ClanSummary::labelJoinOverflow_, 40919753},     {&ClanSummary::labelActivityScoreHeader_, 42091024},
        {&ClanSummary::labelSeasonTimeHeader_, 42091028}, {&ClanSummary::labelSupportRequestHeader_, 42091032},
        {&ClanSummary::labelDescPublicHead_, 1352364},    {&ClanSummary::labelDescPrivateHead_, 42103732},
    };
    for (const FixedText& fixed : kFixedTexts) {
        (this->*fixed.label)->setText(locString(fixed.text));
    }
    // The requirement's picture and value follow the caption as it grows or shrinks.
    const float captionWidth = labelValorRequestText_->contentSize().width;
    labelValorRequestText_->setText(locString(40347888));
    // The old width has to be measured before the text is set. A caption that grows from 80 to 110
    // moves the picture and the value 30 to the right; one that shrinks gives a negative shift and
    // moves them left.
    const float shift = labelValorRequestText_->contentSize().width - captionWidth;
    for (engine::Node* follower : {labelValorRequestImg_.get(), static_cast<engine::Node*>(labelValorRequestValue_)}) {
        follower->setPosition(follower->position() + engine::Point{shift, 0});
    }
    labelBonusHead_->setText(formatText("%s:", locString(kBonusText)));

    static const std::pair<const char*, TextId> kHelpTexts[] = {
        {"labelHelpHead", 42154195},
        {"labelHelpStats", 42154205},
        {"labelHelpGift", 42154210},
        {"labelHelpDescription", 42154200},
    };
    for (const auto& [name, text] : kHelpTexts) {
        if (engine::Label* label = findNamed<engine::Label>(*layerFastHelp_, name)) {
            label->setText(locString(text));
            // The lines wrap at nine tenths of the parent's width, 270 in a parent 300 wide, so
            // each label needs its parent in place by now.
            label->setWrapWidth(kHelpLabelShare * label->parent()->contentSize().width);
        }
    }

    timeLayerSeason_->setLabel("");
    timeLayerSeason_->setTime(Client::sharedInstance()->getMyGuild()->getSeasonFinishTime(),
                              TimeLayer::TimeType::Deadline);
    // The anchor set next counts only once the layer stops ignoring it. The countdown then hangs
    // by the middle of its top edge from the point where the caption stands.
    timeLayerSeason_->setIgnoresAnchor(false);
    timeLayerSeason_->setAnchor({0.5f, 1});
    timeLayerSeason_->setPosition(labelSeasonTimeHeader_->position());
    timeLayerSeason_->setFntFile(fonts::kBodyShadow);
}

// Sets the button's title together with the flag that onJoinButtonPress reads, so that the two
// agree. loadClan resets both to Join, so an owner who wants More must call this after each load.
void ClanSummary::showButtonMore(bool more) {
    showMore_ = more;
    joinButton_->setTitle(locString(more ? kMoreText : kJoinText));
}

// For the clan's head, leaving means disbanding, and the title says so. The role is read anew on
// each call, since it can change while the panel is open.
void ClanSummary::setLeaveButton() {
    const bool head = Client::sharedInstance()->getMyGuild()->getRole() == pb::guild::HEAD;
    leaveButton_->setTitle(locString(head ? kDisbandText : kLeaveText));
}

// A row can be managed only if the panel shows the player's own clan as his own, he holds a role
// in it, and the row is not his. The same clan shown with `foreign` set gives no managed rows.
void ClanSummary::setManagable(ClanSummaryTableCell* cell, int64_t clanId, int64_t userId, bool foreign) {
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    const bool editable = !foreign && clanId == mine.getGuild().guild().id() &&
                          userId != Client::sharedInstance()->getUser().id() && mine.getRole() != pb::guild::NOTINGUILD;
    cell->setManagable(editable, userId);
}

// Works on the current sizes and positions, so a second call would shorten the panel again: call
// it once for a panel.
void ClanSummary::cropForSearch() {
    // Half of the constant is taken off: where scaled leaves 40 as it is, the background and the
    // table each lose 20 in height and the caption comes down by 20.
    const float crop = scaled(kSearchCrop) / 2;
    for (engine::Node* node : {backGround_.get(), static_cast<engine::Node*>(tableLayer_)}) {
        const engine::Size size = node->contentSize();
        node->setContentSize({size.width, size.height - crop});
    }
    // The table's caption stays on top of it.
    membersLabelHead_->setPosition(membersLabelHead_->position() - engine::Point{0, crop});
}

// Mends another clan's name that ran out of its card towards Back, under the quick help's word on Back, and before
// that shrank in the card to a size that read small: it keeps its size within the card, on two lines if need be.
void ClanSummary::layOutNameInCard(const std::string& name) {
    constexpr int kNameLines = 2;
    // The places are remembered on the first call only, because this method moves both labels.
    // Starting from the moved positions would let them drift further with each clan shown.
    if (!cardLayout_) {
        cardLayout_ = CardLayout{.name = clanName_->position(),
                                 .description = clanDescription_->position(),
                                 .descriptionRoom = clanDescription_->shrinkLimit()};
    }
    // The room runs from the name's left end to the card's right edge: 210 for a card 300 wide
    // with the name at 90. It is kept at 1 or more, so a bad layout cannot give a zero or negative
    // width.
    const float room = std::max(1.f, layerCard_->contentSize().width - cardLayout_->name.x);
    // Shrinking and wrapping left from the previous name come off first, so that they have no part
    // in the line height measured below.
    clanName_->setShrinkToFit({0, 0});
    clanName_->setWrapWidth(0);
    clanName_->setText(name);
    const float line = clanName_->lineHeight();
    clanName_->setWrapWidth(room);
    clanName_->setShrinkToFit({room, kNameLines * line});
    setTextCutToFit(*clanName_, name, room);
    // Its first line stands where a name of one line does; the description makes room for the second.
    clanName_->setAnchor({0, 1});
    // The label now hangs from its top, so it is raised by half a line. With a line of 20 its top
    // goes up 10; a name on two lines is 40 high, which makes `lower` 20 and moves the description
    // down by 20. A name on one line gives 0 and leaves the description in its place.
    clanName_->setPosition(cardLayout_->name + engine::Point{0, line / 2});
    const float lower = std::max(0.f, clanName_->contentSize().height - line);
    clanDescription_->setPosition(cardLayout_->description - engine::Point{0, lower});
    const engine::Size descriptionRoom = cardLayout_->descriptionRoom;
    // A description room 60 high becomes 40 after a shift of 20. A positive height stops at 1
    // rather than reaching 0, because a height of 0 in the layout is a case of its own and is
    // passed on unchanged.
    clanDescription_->setShrinkToFit(
        {descriptionRoom.width, descriptionRoom.height > 0 ? std::max(1.f, descriptionRoom.height - lower) : 0});
}

void ClanSummary::showWindowHelp() {
    layerFastHelp_->setVisible(true);
    // The boxes are measured anew at each showing, so the holes lie over parts that have moved or
    // grown since the layout was loaded.
    const engine::Rect holes[] = {cardBox(), figuresBox(), membersBox()};
    layerFastHelp_->placeHoles(holes);
}

engine::Rect ClanSummary::cardBox() const {
    return layerCard_->worldBoundingBox();
}

engine::Rect ClanSummary::figuresBox() const {
    return layerFigures_->worldBoundingBox();
}

engine::Rect ClanSummary::membersBox() const {
    return layerMembers_->worldBoundingBox();
}

// Gives the row that already stands for this user, or adds one and wires it up. A user met twice
// in one filling therefore gets a single row, and an existing row keeps its number and its managed
// state.
ClanSummaryTableCell* ClanSummary::rowFor(int64_t userId, int64_t clanId, bool foreign) {
    if (ClanSummaryTableCell* row = tableLayer_->getCellById(userId)) {
        return row;
    }
    ClanSummaryTableCell* row = ClanSummaryTableCell::Load();
    tableLayer_->addCell(row);
    row->setSelector({this, &ClanSummary::onMemberEdit});
    row->setSelectorGift({this, &ClanSummary::onMemberGift});
    setManagable(row, clanId, userId, foreign);
    // The count is taken after the row was added, so the first row is number 1. The order of the
    // calls to this method thus decides the numbering.
    row->setCounter(static_cast<int>(tableLayer_->getCellArray().size()));
    return row;
}

// Writes into the data it is given, so callers pass a local copy and clan_ keeps the level from
// the clan's record. Without a hall that level stays as it was.
void ClanSummary::showOwnHallLevel(cm::ShortUserData& own) {
    // The clan's record has the level that the hall had when the clan was read; the hall may have risen since.
    if (const Building* hall = Client::sharedInstance()->getCurCity()->getHall()) {
        own.set_thlevel(hall->getLevel());
    }
}

// Fills everything that the player's own clan and another have in common. With `foreign` unset the
// caller must have prepared the table already, as loadMyClan does.
void ClanSummary::loadClan(const pb::guild::Guild& clan, bool foreign) {
    Client& client = *Client::sharedInstance();
    const MyGuild& mine = *client.getMyGuild();
    // Hidden on each load, so nothing of an earlier clan stays; loadMyClan shows them again after
    // this call if the clan's level calls for it.
    layerActivityScore_->setVisible(false);
    layerBonus_->setVisible(false);
    showButtonMore(false);

    tabardLayer_->setIcon(clan.guildicon_());
    if (clan.has_guildlevel()) {
        tabardLayer_->setLevel(clan.guildlevel());
    }
    joinLayer_->setVisible(false);
    // Must come before the assignment below, after which the two ids would be equal.
    freshClan_ = clan_.id() != clan.id();
    clan_ = clan;

    if (const pb::guild::GuildLevel* level = MyGuild::getLevel(clan.guildlevel())) {
        membersLabelHead2_->setText(
            formatText("%s: %i/%i", locString(kMembersText), clan.members__size(), level->guildcapacity()));
    } else {
        // A level that the static data does not know has no capacity to show.
        membersLabelHead2_->setText(formatText("%s: %i/--", locString(kMembersText), clan.members__size()));
    }

    Country& country = *client.getCountry();
    // Read before the rows are filled, since giftLeft, asked for each member's row below, works
    // from these two. With 3 of 5 a gift is left; with 0 of 5 or 6 of 5 none is.
    giftsMax_ = country.getClanGiftsCountMax();
    giftsRemain_ = country.getClanGiftsCountRemain();
    labelGiftHead_->setText(formatText("%s:", locString(kGiftsText)));
    giftsLeftLabel_->setText(formatText("%d / %d", giftsRemain_, giftsMax_));

    if (nameInCard_) {
        layOutNameInCard(clan.realtitle());
    } else {
        clanName_->setText(clan.realtitle());
    }
    clanDescription_->setText(clan.description());
    valorLabelCount_->setText(formatText("%lli", static_cast<long long>(clan.strength())));
    // A requirement of zero or less counts as none and shows as dashes.
    labelValorRequestValue_->setText(clan.strengthedge() >= 1 ? formatText("%i", clan.strengthedge()) : "--");

    // For the player's own clan the table already holds the request rows from loadMyClan, and
    // clearing it here would lose them.
    if (foreign) {
        tableLayer_->clearTable();
    }
    // A copy, because the clan is const while the members are sorted here and the player's own
    // level is changed further down.
    std::vector<pb::guild::GuildMember> members(clan.members_().begin(), clan.members_().end());
    // Taken once, so that every comparison of the sort sees the same moment and the order stays
    // consistent. Members that compare as equal keep the order of the clan's record.
    const int64_t now = client.getProcessCenter()->getServerTime();
    std::ranges::stable_sort(members, [&](const pb::guild::GuildMember& a, const pb::guild::GuildMember& b) {
        return clanRules::memberGoesFirst(a, b, now);
    });

    // A clan found in this list is one that the player has asked to join: he gets a request row of
    // his own in the table, and Leave in place of Join.
    const auto& requested = mine.getGuild().guilds();
    const bool asked =
        std::ranges::any_of(requested, [&](const pb::guild::Guild& each) { return each.id() == clan.id(); });
    const bool ownClan = mine.HasGuildAndRole() && mine.getGuild().guild().id() == clan.id();
    if (!ownClan && asked) {
        // The player's request is put together from his data on this side. It goes in before the
        // members, so that its row is made ahead of theirs.
        const go::User& user = client.getUser();
        pb::guild::GuildMemberProposal own;
        own.set_id(user.id());
        own.set_guildid(clan.id());
        *own.mutable_sud_() = user.sud_();
        // Set after the copy above, which would otherwise overwrite it.
        own.mutable_sud_()->set_id(user.id());
        showOwnHallLevel(*own.mutable_sud_());
        own.set_strenght_(static_cast<int>(user.strength()));
        rowFor(user.id(), clan.id(), foreign)->setProposal(own);
    }
    for (pb::guild::GuildMember& member : members) {
        if (member.sud_().id() == client.getUser().id()) {
            showOwnHallLevel(*member.mutable_sud_());
        }
        ClanSummaryTableCell* row = rowFor(member.sud_().id(), clan.id(), foreign);
        row->setMember(member);
        row->showGiftLeft(giftLeft());
    }
    tableLayer_->updateTable();
    if (foreign) {
        // Another clan opens at its head, not where the list of the one seen before was left.
        tableLayer_->scrollToMe();
    }

    // A player who has a clan gets neither branch: the join part stays hidden as set above, and
    // the leave part stays as loadMyClan left it.
    if (!mine.HasGuild()) {
        if (asked) {
            joinLayer_->setVisible(false);
            leaveLayer_->setVisible(true);
        } else {
            joinLayer_->setVisible(true);
            layerJoin_->setVisible(true);
            leaveLayer_->setVisible(false);
            rateRestrictionLayer_->setVisible(false);
            const bool hasEdge = clan.has_strengthedge() && clan.strengthedge() > 0;
            if (hasEdge) {
                needRateCount_->setText(formatText("%i", clan.strengthedge()));
                // Falling short of the requirement swaps the price and the offer to join for the
                // restriction. With 1500 required, 1499 is refused and 1500 is enough.
                if (client.getUser().strength() < clan.strengthedge()) {
                    rateRestrictionLayer_->setVisible(true);
                    layerJoin_->setVisible(false);
                }
            }
            const int64_t price = clanRules::joinPriceGold(clan);
            City& city = *client.getCurCity();
            joinCost_->setText(GraphicUtils::makeMoneyFormatString(price, " ", 3));
            // The red is only a sign that the player has less gold than the price; nothing here
            // turns the button off.
            joinCost_->setColor(price > city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD) ? kShortColor : kInkColor);
            joinValor_->setText(hasEdge ? formatText("%d", clan.strengthedge()) : "--");
            const Building* hall = city.getBuildingByID(Building::kHallId);
            // The label also carries other notes. Another clan's panel clears it first, so that
            // the storage warning of the clan seen before goes away, while on the player's own
            // panel the note set by loadMyClan stays.
            if (foreign) {
                notAClan_->setVisible(false);
            }
            // A hall that holds 50000 can never gather a price of 100000, so the player is told
            // that his storage is too small. A capacity equal to the price will do, and with no
            // hall there is no note.
            if (hall && truncatedTo<int64_t>(hall->getStat(pb::statvalue::GOLD_CAPACITY)) < price) {
                notAClan_->setVisible(true);
                notAClan_->setText(locString(kSmallStorageText));
            }
        }
    }
    setLeaveButton();
}

// Requests go in first, then loadClan, then the parts that loadClan hides or overwrites; another
// order would lose some of them.
void ClanSummary::loadMyClan() {
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    const proto::GMyGuild_out& record = mine.getGuild();
    const pb::guild::Guild& clan = record.guild();
    if (clan.opentime() != 0) {
        notAClan_->setVisible(false);
    } else {
        notAClan_->setVisible(true);
        notAClan_->setText(locString(kNotOpenText));
    }
    tableLayer_->clearTable();

    const pb::guild::GuildRole role = mine.getRole();
    const bool leader = role == pb::guild::HEAD || role == pb::guild::HEAD_HELPER;
    // A refill while the words are edited leaves them to Save alone: Leave stands where Save does, and Edit would
    // put the clan's words back over those typed. A player who may edit no more stops editing.
    if (!leader) {
        // This also shows the Edit button, which is why that button's visibility is set again
        // further down.
        showEditing(false);
    }
    // Whether the Save layer is visible is the only mark of editing. It is read after the step
    // above, so a player who has just lost his rank gets the Leave button back at once.
    const bool editing = saveLayer_->isVisible();
    editButton_->setVisible(leader && !editing);
    buttonBroadcast_->setVisible(leader && !editing);
    leaveLayer_->setVisible(!editing);
    buttonUpgrade_->setVisible(role != pb::guild::NOTINGUILD);

    std::vector<pb::guild::GuildMemberProposal> requests(record.neofits().begin(), record.neofits().end());
    // Both lists are joined before sorting, so they mix by the rule's order; the first list goes
    // ahead only where the rule sees no difference.
    requests.insert(requests.end(), record.proposals().begin(), record.proposals().end());
    std::ranges::stable_sort(requests, clanRules::proposalGoesFirst);
    for (const pb::guild::GuildMemberProposal& request : requests) {
        rowFor(request.sud_().id(), clan.id(), false)->setProposal(request);
    }
    // Comes after the requests, whose rows thereby precede the members', and before the lines
    // below, since it writes the public description and hides the bonus and the score.
    loadClan(clan, false);

    // Those in the clan read its inner message in place of the public description, unless that
    // message is empty.
    if (role != pb::guild::NOTINGUILD && !clan.infomessage().empty()) {
        clanDescription_->setText(clan.infomessage());
    }
    const pb::guild::GuildLevel* level = mine.getLevel();
    // The bonus is kept as a fraction: 0.15 shows as +15%.
    if (level && level->has_helperbonus() && level->helperbonus() * 100 > 0) {
        layerBonus_->setVisible(true);
        labelBonusValue_->setText(formatText("+%.0f%%", static_cast<double>(level->helperbonus()) * 100));
    }
    if (role != pb::guild::NOTINGUILD) {
        if (level && level->scorestoupgrade() > 0) {
            layerActivityScore_->setVisible(true);
            labelActivityScoreValue_->setText(formatText("%d", clan.currentseasonscore()));
        }
        layerSeasonTime_->setVisible(true);
        layerSupportRequest_->setVisible(true);
    }
    if (level && level->has_buffslimit()) {
        // Shows what is left of the limit: a limit of 10 with 3 already asked gives 7 / 10.
        labelSupportRequestValue_->setText(
            formatText("%d / %d", level->buffslimit() - mine.getMe().buffsasked(), level->buffslimit()));
    }
    prizeLayer_->setVisible(true);
    giftsLayer_->setVisible(true);
    // Only on first showing: a reload after a gift or another member's change leaves the list where it was.
    if (freshClan_) {
        tableLayer_->scrollToMe();
    }
    layerFastHelp_->autoshow(pb::client::MY_CLAN, {this, &ClanSummary::showWindowHelp});
}

void ClanSummary::onJoinButtonPress() {
    // The same button serves both purposes, and the flag set along with its title picks the
    // callback.
    const ClanCallback& callback = showMore_ ? showMoreCallback_ : joinCallback_;
    if (callback) {
        // If the callback loads another clan into this panel, clan_ changes while the callback is
        // still running; the copy keeps what it was given.
        const pb::guild::Guild copy = clan_;
        callback(copy);
    }
}

// Sends no command itself. The owner's callback decides what follows, and without one the press
// only refreshes the title.
void ClanSummary::onLeaveButtonPress() {
    setLeaveButton();
    if (leaveCallback_) {
        const pb::guild::Guild copy = clan_;
        leaveCallback_(copy);
    }
}

// Puts the input fields in the place of the members' list. It leaves the Leave and broadcast
// buttons alone, so each caller must set those itself.
void ClanSummary::showEditing(bool editing) {
    editButton_->setVisible(!editing);
    layerMembers_->setVisible(!editing);
    guildDescInputLayer_->setVisible(editing);
    saveLayer_->setVisible(editing);
}

// The fields are filled from the clan last loaded, not from the labels, because the description
// label may be showing the inner message.
void ClanSummary::onEditButtonPress() {
    showEditing(true);
    leaveLayer_->setVisible(false);
    buttonBroadcast_->setVisible(false);
    publicInput_->setText(clan_.description());
    privateInput_->setText(clan_.infomessage());
    rateInput_->setText(formatText("%i", clan_.strengthedge()));
}

void ClanSummary::onSaveButtonPress() {
    const std::optional<int> rate = clanRules::parseValorRequirement(rateInput_->text());
    // Checked before anything is hidden, so a bad number leaves the player in editing with all
    // that he typed.
    if (!rate) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kInvalidRateTitle), locString(kInvalidRateText));
        return;
    }
    showEditing(false);
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    // The name and the emblem cannot be changed here, so the present ones are sent along with the
    // new texts. Neither clan_ nor the labels are touched in this method; they take their contents
    // from a load.
    gameCommand::GUpdate::create(clan_.id(), mine.getGuild().guild().realtitle(), publicInput_->text(),
                                 privateInput_->text(), Client::sharedInstance()->getCurCity()->getID(),
                                 clan_.guildicon_(), *rate, 0)
        ->execute(false);
    // No role is checked again: Save is reached through Edit, which loadMyClan leaves visible to
    // the clan's leaders alone.
    leaveLayer_->setVisible(true);
    buttonBroadcast_->setVisible(true);
}

void ClanSummary::onOpenKeyboardButtonPress() {
    publicInput_->beginEditing();
}

void ClanSummary::onButtonInputPrivatePress() {
    privateInput_->beginEditing();
}

void ClanSummary::onButtonBroadcastPress() {
    NewLetterView::createClanBroadcast(kLetterPriority);
}

void ClanSummary::onButtonUpgradePress() {
    ClanLevels::openWindow();
}

void ClanSummary::onButtonHelpClosePress() {
    layerFastHelp_->onButtonHelpClosePress();
}

void ClanSummary::onMemberGift(ClanSummaryTableCell* row) {
    // Copies the player out of the row, so the steps below do not depend on the row staying alive.
    openRow_ = OpenRow{row->getUserData(), row->getIsNeofit()};
    // With no gift left, neither kind is sent, the special one included. Otherwise the special
    // gift goes first whenever it can be sent.
    if (!giftLeft()) {
        const pb::guild::GuidGiftSendData& gifts = Client::sharedInstance()->getCountry()->getGuildGiftData();
        const int64_t refreshAt = gifts.has_refreshat() ? gifts.refreshat() : 0;
        // Measured against the server's clock, not the device's: a refresh at 5000 with the server
        // at 1400 leaves 3600.
        const int64_t left =
            saturatedDifference(refreshAt, Client::sharedInstance()->getProcessCenter()->getServerTime());
        AlertBoxView::showAlert(
            AlertBox::PIC_ALERT_06, locString(kAttentionText),
            formatText(locString(kGiftRefreshText), GraphicUtils::makeTimeFormatString(left, true, 2, false)), {},
            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
    } else if (Client::sharedInstance()->getMyGuild()->canSendSpecialGift()) {
        gameCommand::GuildSendSpecialGift::create(openRow_->player.id())->execute(false);
    } else {
        gameCommand::GSendGift::create(openRow_->player.id())->execute(false);
    }
    tableLayer_->updateTable();
}
