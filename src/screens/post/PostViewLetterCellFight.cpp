/*
 * Fills a mail row from the fight report serialised in its letter: outcome, loot, valor or
 * influence, and the opponent. loadLetter drives the work in a fixed order. The loot is laid out
 * first, the outcome may then reword the no-loot label, the role decides opponent and buttons, and
 * the name is fitted once its neighbours are settled. totalsOf turns a report into signed amounts,
 * used both to build the loot rows and to decide whether a defender sees them. The steps share
 * report_ and the visibility of labelNoLoot_.
 */
#include "screens/post/PostViewLetterCellFight.h"

#include <algorithm>
#include <vector>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/battle/RoomFight.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/post/UserInfo.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr TextId kAttackText{877453};
constexpr TextId kDefenceText{877450};
constexpr TextId kNoLootText{796059};
constexpr TextId kNoFightTitle{884272};
constexpr int64_t kFlagItem = 41965137;
// Shared by the row's buttons and its loot lines, so that both take touches at one level.
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr engine::Color kRed{255, 0, 0};
constexpr engine::Color kBrown{93, 53, 0};
constexpr engine::Color kWhite{255, 255, 255};
constexpr int kFlagZOrder = -1;
// This and the three distances below are unscaled; each goes through scaled() where it is used.
constexpr float kRowGap = 10;
constexpr float kRowHeight = 15;
constexpr float kHeaderGap = 10;
constexpr float kNameGap = 10;

// How one fight status looks in the row. A null picture adds no sprite to iconStatusNode_, and an
// empty note leaves the no-loot label with the text it already has.
struct Outcome {
    cm::FightStatus status;
    const char* flag;
    const char* picture;
    TextId title;
    /// With the text, the no-loot label is shown at once, unless only its text is set.
    TextId note;
    bool shown;
};

// Searched by status in showOutcome, where the first match wins, so a second entry for a status
// would have no effect. The siege release has a note that is not shown by itself: it rewords the
// no-loot label, which stays hidden if there was loot.
constexpr Outcome kOutcomes[] = {
    {cm::WINNER, "flag_green_mail.png", "mail_win.png", TextId{33038}, TextId{}, false},
    {cm::LOOSER, "flag_red_mail.png", "mail_defeat.png", TextId{33041}, TextId{}, false},
    {cm::WINNER_CAMP_CAPTURED, "flag_yellow_mail.png", "ico_camp_capture_big.png", TextId{40146783}, TextId{}, false},
    {cm::WINNER_SPOT_MADE, "flag_blue_mail.png", "ico_camp_spot_big.png", TextId{40146786}, TextId{}, false},
    {cm::WINNER_CAMP_RELEASED_FROM_SIEGE, "flag_green_mail.png", "ico_camp_free.png", TextId{40555928},
     TextId{40555921}, false},
    {cm::NOFIGHT_COOLDOWN, "flag_grey_mail.png", "shield_inactive.png", kNoFightTitle, TextId{1656999}, true},
    {cm::NOFIGHT_OUT_OF_CAVES, "flag_grey_mail.png", "shield_inactive.png", kNoFightTitle, TextId{40149118}, true},
    {cm::NOFIGHT_OUT_OF_CAMPS, "flag_grey_mail.png", "shield_inactive.png", kNoFightTitle, TextId{40146761}, true},
    {cm::NOFIGHT_OUT_OF_SPOTS, "flag_grey_mail.png", "shield_inactive.png", kNoFightTitle, TextId{40146758}, true},
    {cm::NOFIGHT_SAME_GUILD, "flag_grey_mail.png", "shield_inactive.png", kNoFightTitle, TextId{40146767}, true},
    {cm::NOFIGHT_TECHMINERROR, "flag_grey_mail.png", "shield_inactive.png", kNoFightTitle, TextId{40149115}, true},
    {cm::NOFIGHT_HEAVEN, "flag_grey_mail.png", "shield_inactive.png", kNoFightTitle, TextId{40168456}, true},
};
// Used for a status that kOutcomes lacks. It is picked when the search fails, not by comparing its
// status field.
constexpr Outcome kOtherOutcome{cm::FightStatus{}, "flag_grey_mail.png", nullptr, kNoFightTitle, TextId{}, false};

/// Resources first, then drop boxes, then units, then the rest by kind.
int orderOf(int type) {
    // The list is sorted ascending, so the negative ranks come ahead of kinds whose own number is
    // 0 or more.
    switch (type) {
    case cm::OT_RESOURCE:
        return -3;
    case cm::OT_DROPBOX:
        return -2;
    case cm::OT_UNIT:
        return -1;
    default:
        return type;
    }
}

// 5 gives "+5", 0 gives "0" and -3 gives "-3", where the minus comes from %i itself.
std::string signedText(int value) {
    return formatText(value >= 1 ? "+%i" : "%i", value);
}

// One mark is enough, on the fight's target or in the attacker's data. An absent attackerdata
// reads as protobuf's default message, so it needs no has_ check.
bool isInvasion(const proto::FightEnd_ntfc_task& report) {
    return report.targettype() == cm::TT_INVADER || report.attackerdata().targettype() == cm::TT_INVADER;
}

}  // namespace

PostViewLetterCellFight* PostViewLetterCellFight::Load() {
    return loadLayout<PostViewLetterCellFight>("PostViewLetterCellFight");
}

// The names must match those in the layout that Load asks for; the later methods rely on these
// members being filled.
void PostViewLetterCellFight::bind(engine::Binder& layout) {
    layout.member("labelTime", labelTime_);
    layout.member("openFight", openFight_);
    layout.member("shareButton", shareButton_);
    layout.member("deleteButton", deleteButton_);
    layout.member("favoriteButton", favoriteButton_);
    layout.member("revengeButton", revengeButton_);
    layout.member("deleteLabel", deleteLabel_);
    layout.member("addfavLabel", addfavLabel_);
    layout.member("favoriteIcon", favoriteIcon_);
    layout.member("attackerUserInfo", attackerUserInfo_);
    layout.member("labelValor", labelValor_);
    layout.member("resultLayer", resultLayer_);
    layout.member("valorIcon", valorIcon_);
    layout.member("labelVictory", labelVictory_);
    layout.member("fightType", fightType_);
    layout.member("resourceLayer", resourceLayer_);
    layout.member("labelNoLoot", labelNoLoot_);
    layout.member("valorLayer", valorLayer_);
    layout.member("iconStatusNode", iconStatusNode_);
    layout.member("iconDefence", iconDefence_);
    layout.member("iconAttack", iconAttack_);
    layout.selector("onShareButtonPress", &PostViewLetterCell::onShareButtonPress);
    layout.selector("onOpenFightButtonPress", &PostViewLetterCell::onOpenFightButtonPress);
    layout.selector("onDeleteButtonPress", &PostViewLetterCell::onDeleteButtonPress);
    layout.selector("onRevengeButtonPress", &PostViewLetterCell::onRevengeButtonPress);
    // Bound to this class's own handler, unlike the other buttons, because the row also has to
    // flip its caption after telling the window.
    layout.selector("onFavoriteButtonPress", &PostViewLetterCellFight::onFavoritePress);
}

void PostViewLetterCellFight::onLayoutLoaded() {
    if (engine::Node* parent = labelNoLoot_->parent()) {
        labelNoLoot_->setWrapWidth(parent->contentSize().width);
    }
    labelNoLoot_->setAlignment(engine::TextAlign::Center);
    for (engine::Button* button : {shareButton_, openFight_, deleteButton_, favoriteButton_, revengeButton_}) {
        button->setTouchPriority(kButtonPriority);
    }
}

void PostViewLetterCellFight::setDeleteLabel(const std::string& text) {
    deleteLabel_->setText(text);
}

// The caption comes from the texts given to setFavorireLabel. They must be set before loadLetter
// calls this, or the label is set to an empty string.
void PostViewLetterCellFight::favoriteCell(bool favorite) {
    PostViewLetterCell::favoriteCell(favorite);
    addfavLabel_->setText(favoriteText(favorite));
}

void PostViewLetterCellFight::setNameForsetShareButton(const std::string& text) {
    shareButton_->setTitleFont(fonts::kLargeShadow);
    shareButton_->setTitle(text);
}

void PostViewLetterCellFight::setNameForOpenFightButton(const std::string& text) {
    openFight_->setTitleFont(fonts::kLargeShadow);
    openFight_->setTitle(text);
}

void PostViewLetterCellFight::setNameForRevengeButton(const std::string& text) {
    revengeButton_->setTitleFont(fonts::kLargeShadow);
    revengeButton_->setTitle(text);
}

void PostViewLetterCellFight::loadLetter() {
    // Showing the outcome and the loot only adds children and removes none, so a second run would
    // stack another flag, picture and set of rows on the first.
    if (getLetterIsLoaded() || !getLetter()) {
        return;
    }
    setLetterIsLoaded(true);
    favoriteCell(getLetter()->isFavorite());
    // A partial parse accepts a report that lacks required fields, which is why the optional sides
    // are tested with has_ below.
    report_.ParsePartialFromString(getLetter()->getDATA());
    labelTime_->setText(GraphicUtils::makeDateFormatString(report_.task().attacktime(), true, true, true));
    // Must come before showOutcome: it may show the plain no-loot text, which the outcome's note
    // then replaces. In the other order the note would make the label visible first and the plain
    // text would be skipped.
    updateTotalResourcesResut();
    valorLayer_->setVisible(report_.targettype() == cm::TT_CITY);
    showOutcome(report_.status());

    // The report's own tower type is preferred; if the static data does not know it, the
    // attacker's is tried.
    if (report_.targettype() == cm::TT_EXT || isInvasion(report_)) {
        const auto& towers = StaticData::current().getCampTypeMap();
        nameAfterTower(StaticData::find(towers, report_.towertypeid()) ? report_.towertypeid()
                                                                       : report_.attackerdata().towertypeid());
    }
    // Hidden for every role first; only the defender's branch below can bring it back, and only if
    // the report has the attacker's data.
    revengeButton_->setVisible(false);
    if (report_.role() == pb::fight::ATTACKER) {
        labelValor_->setText(signedText(report_.deltaattackerstrength()));
        if (report_.deltaattackerstrength() < 0) {
            labelValor_->setColor(kRed);
        }
        fightType_->setText(formatText("%s", locString(kAttackText)));
        if (report_.has_defender()) {
            attackerUserInfo_->setShortUserData(report_.defender());
        }
        iconDefence_->setVisible(false);
    } else if (report_.role() == pb::fight::DEFENDER) {
        labelValor_->setText(signedText(report_.deltadefenderstrength()));
        if (report_.deltadefenderstrength() < 0) {
            labelValor_->setColor(kRed);
        }
        // Mends a stray "<<" at the head of every defence's title: the defence icon beside it marks the direction.
        fightType_->setText(locString(kDefenceText));
        if (report_.has_attacker()) {
            attackerUserInfo_->setShortUserData(report_.attacker());
        }
        revengeButton_->setVisible(report_.has_attackerdata());
        // Mends a held-off raid's letter that hid the souls it won: only a letter without totals hides them.
        if (totalsOf(report_).empty()) {
            resourceLayer_->setVisible(false);
        }
        iconAttack_->setVisible(false);
    }
    // Lifts the label clear of the loot when a note and loot appear together. With the layer at y
    // 20 and 30 high and a label 12 high, the label goes to 15 + 20 + 12 = 47.
    if (labelNoLoot_->isVisible() && resourceLayer_->contentSize().height > 0) {
        labelNoLoot_->setPosition({labelNoLoot_->position().x, resourceLayer_->contentSize().height / 2 +
                                                                   resourceLayer_->position().y +
                                                                   labelNoLoot_->contentSize().height});
    }
    // A defender is left out because the row names the opponent, and the tower here is the place
    // that was attacked.
    if (report_.role() != pb::fight::DEFENDER) {
        const std::pair<cm::TargetType, int> kinds[] = {
            {cm::TT_EXT, UserInfo::kCastle}, {cm::TT_MORWICK, UserInfo::kFortress}, {cm::TT_CAVE, UserInfo::kTreasure}};
        for (const auto& [target, kind] : kinds) {
            if (report_.targettype() == target &&
                StaticData::find(StaticData::current().getCampTypeMap(), report_.towertypeid())) {
                nameAfterTower(report_.towertypeid());
                attackerUserInfo_->type(kind);
            }
        }
    }
    // Comes after the loop, so a TT_EXT fight that is also an invasion ends with the invasion
    // kind.
    if (isInvasion(report_)) {
        attackerUserInfo_->type(UserInfo::kInvasion);
    }
    attackerUserInfo_->setAligment(UserInfo::kLeft);
    // Depends on the width of the attack or defence title, so that text must be set by now.
    attackerUserInfo_->setPositionX(fightType_->position().x + fightType_->contentSize().width + scaled(kHeaderGap));
    openFight_->setVisible(!report_.dllog().empty());
    attackerUserInfo_->setClanVisible(false);
    // Measures the name and the two buttons, so it has to follow the calls that set their text,
    // place and visibility.
    fitOpponentsName();
    showInfluenceWon();
}

void PostViewLetterCellFight::fitOpponentsName() {
    // The name runs to the row's end, or to the first button that stands on its line; the buttons' tops reach up to
    // the name's foot only, and a player's name beside them has always run over that.
    const engine::Label& name = *attackerUserInfo_->nameLabel();
    const float line = name.worldBoundingBox().midY();
    float edge = contentSize().width - scaled(kNameGap);
    for (const engine::Button* button : {revengeButton_, openFight_}) {
        // A hidden button takes no room. In a row 700 wide with a gap of 10 the edge starts at
        // 690; a visible button whose left side is at 520 and whose top is above the name's middle
        // brings it down to 510.
        if (button->isVisible() && button->worldBoundingBox().maxY() > line) {
            edge = std::min(edge, button->boundingBox().minX() - scaled(kNameGap));
        }
    }
    // The edge is in the row's coordinates and the name is fitted in those of attackerUserInfo_,
    // so the point is carried over through world coordinates.
    attackerUserInfo_->fitNameBefore(attackerUserInfo_->toLocal(toWorld({edge, 0})).x);
}

// A won room of a fortress counts its influence for the clan, as a fight in a town counts valor: the report names it
// where the valor would stand.
void PostViewLetterCellFight::showInfluenceWon() {
    const bool won = report_.targettype() == cm::TT_MORWICK && report_.role() == pb::fight::ATTACKER &&
                     report_.status() == cm::WINNER;
    const int64_t influence = roomFight::influenceWon(report_.targetdata(), won);
    // A row that the list takes up again for another letter shows valor again.
    if (engine::SpriteFrame* icon =
            ContentManager::current().spriteFrame(influence > 0 ? "ico_influence.png" : "icon_mail_valor.png")) {
        valorIcon_->setFrame(icon);
    }
    // Runs after the role branches, so the influence replaces the valor they wrote and reveals the
    // layer that loadLetter hides for targets other than a city. Without influence, text and
    // visibility stay as they were.
    if (influence > 0) {
        labelValor_->setText(signedText(static_cast<int>(influence)));
        valorLayer_->setVisible(true);
    }
}

void PostViewLetterCellFight::showOutcome(cm::FightStatus status) {
    const auto found = std::ranges::find(kOutcomes, status, &Outcome::status);
    const Outcome& outcome = found == std::end(kOutcomes) ? kOtherOutcome : *found;
    ContentManager& content = ContentManager::current();
    if (engine::Sprite* flag = content.sprite(outcome.flag)) {
        flag->setPosition({resultLayer_->contentSize().width / 2, resultLayer_->contentSize().height / 2});
        resultLayer_->addChild(flag, kFlagZOrder);
    }
    if (outcome.picture) {
        if (engine::Sprite* picture = content.sprite(outcome.picture)) {
            picture->setPosition({});
            iconStatusNode_->addChild(picture);
        }
    }
    labelVictory_->setText(locString(outcome.title));
    labelVictory_->setColor(kWhite);
    // Brown marks a note or an unlisted status. Red is left for listed outcomes without a note,
    // such as a plain win that brought nothing.
    labelNoLoot_->setColor(outcome.note || found == std::end(kOutcomes) ? kBrown : kRed);
    if (outcome.note) {
        labelNoLoot_->setText(locString(outcome.note));
        if (outcome.shown) {
            labelNoLoot_->setVisible(true);
        }
    }
}

// An unknown tower leaves the present name alone, while a known one without a title clears it.
void PostViewLetterCellFight::nameAfterTower(int64_t towerTypeId) {
    if (const go::TowerType* tower = StaticData::find(StaticData::current().getCampTypeMap(), towerTypeId)) {
        attackerUserInfo_->setName(tower->title2id() != 0 ? locString(TextId{tower->title2id()}) : "");
    }
}

// Amounts are signed from the reader's side: loot is a gain for the attacker and a loss for any
// other role, but spirits count as a gain for both. An attacker with 5 spirits and 3 looted of
// another resource gets +5 and +3; a defender with the same figures gets +5 and -3.
PostViewLetterCellFight::Totals PostViewLetterCellFight::totalsOf(const proto::FightEnd_ntfc_task& report) {
    Totals totals;
    const bool attacker = report.role() == pb::fight::ATTACKER;
    const auto key = [](int type, int64_t id) { return std::pair(type, id); };
    if (attacker && report.attackerspirits() > 0) {
        totals[key(cm::OT_RESOURCE, cm::SPIRITS)] = report.attackerspirits();
    } else if (report.role() == pb::fight::DEFENDER && report.defenderspirits() > 0) {
        totals[key(cm::OT_RESOURCE, cm::SPIRITS)] = report.defenderspirits();
    }
    for (const cm::RobData& loot : report.loot()) {
        // Steal values of 0 and -1 add nothing, and buffs are not listed as loot. Skipping them
        // here keeps them from making an empty total look filled.
        if (loot.stealvalue() == 0 || loot.stealvalue() == -1 || loot.type() == cm::OT_BUF) {
            continue;
        }
        // Adds rather than assigns, so several entries of the same type and spec merge into one
        // line, and looted spirits join those set above.
        totals[key(loot.type(), loot.spec())] += attacker ? loot.stealvalue() : -loot.stealvalue();
    }
    const CTFModel* ctf = Client::sharedInstance()->getCTFModel();
    // A flag count of -1 leaves the flags out, as does a player who has not joined the event.
    if (report.ctflags() != -1 && ctf && ctf->isEventJoined()) {
        totals[key(cm::OT_ITEM, kFlagItem)] += attacker ? report.ctflags() : -report.ctflags();
    }
    return totals;
}

// Needs a letter, which loadLetter has checked. It parses its own copy of the report and does not
// rely on report_.
void PostViewLetterCellFight::updateTotalResourcesResut() {
    proto::FightEnd_ntfc_task report;
    report.ParsePartialFromString(getLetter()->getDATA());
    const Totals totals = totalsOf(report);
    const float width = resourceLayer_->contentSize().width;
    // The height restarts at 0 and grows with each row, so an empty result leaves it at 0 and
    // loadLetter does not move the no-loot label.
    resourceLayer_->setContentSize({width, 0});
    if (totals.empty()) {
        // A defender gets no such line; loadLetter hides the resource layer for that role instead.
        if (!labelNoLoot_->isVisible() && report.role() != pb::fight::DEFENDER) {
            labelNoLoot_->setText(locString(kNoLootText));
            labelNoLoot_->setColor(kRed);
            labelNoLoot_->setVisible(true);
        }
        return;
    }
    std::vector<std::pair<std::pair<int, int64_t>, int64_t>> entries(totals.begin(), totals.end());
    // The sort is stable, so entries of the same kind keep the order they had in the totals.
    std::ranges::stable_sort(entries, {}, [](const auto& entry) { return orderOf(entry.first.first); });
    const float gap = scaled(kRowGap);
    engine::Layer* row = nullptr;
    float rowWidth = 0;
    for (const auto& [entry, amount] : entries) {
        ValueLineCreator* line = ValueLineCreator::createWithObjectType(static_cast<cm::ObjectType>(entry.first),
                                                                        entry.second, amount, false, true, kBrown);
        line->setTouchPriority(kButtonPriority);
        const float lineWidth = line->contentSize().width;
        // rowWidth already holds a gap after each line. With a width of 300, a gap of 10 and lines
        // of 100, two lines make it 220; a third would reach 330, so the row is closed at 210,
        // without its last gap, and a new one begins. A line wider than the layer still gets a
        // row, since an empty row is not tested.
        if (row && width <= gap + lineWidth + rowWidth) {
            rowWidth -= gap;
            row->setContentSize({rowWidth, row->contentSize().height});
            row = nullptr;
        }
        if (!row) {
            row = engine::create<engine::Layer>();
            row->setContentSize({0, scaled(kRowHeight)});
            row->setAnchor({0.5f, 0});
            row->setIgnoresAnchor(false);
            // Anchored at its middle, the row stays centred as it widens. Its y is the height so
            // far, so each row starts where the one before it ends.
            row->setPosition({width / 2, resourceLayer_->contentSize().height});
            resourceLayer_->addChild(row);
            resourceLayer_->setContentSize({width, resourceLayer_->contentSize().height + row->contentSize().height});
            rowWidth = 0;
        }
        line->setAnchor({0, 0.5f});
        line->setIgnoresAnchor(false);
        line->setPosition({rowWidth, row->contentSize().height / 2});
        row->addChild(line);
        rowWidth += gap + lineWidth;
        row->setContentSize({rowWidth, row->contentSize().height});
    }
}

void PostViewLetterCellFight::onFavoritePress() {
    // The window's handler runs first and may close the window. press keeps the row until the
    // frame ends, so the caption can still be flipped afterwards.
    onFavoriteButtonPress();
    favoriteCell(!isFavorited());
}
