/*
 * Lists the clan's fights for a general and opens a replay or a chat link from a row. onReport()
 * fills results_ and users_ from the same reply that feeds the activity tab, and the table then
 * builds a row from each result and the users that match it. The rows keep a copy of their fight
 * and hand it to the layer when a button is pressed. A periodic tick repeats the request, and each
 * good reply replaces the whole list. The replay side and the link both depend on whether the
 * defender is a clan member.
 */
#include "screens/clan/battles/ClanBattlesLayer.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ClanCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kFromToText{40318809};
constexpr TextId kResultText{40318813};
constexpr TextId kTimeText{40318816};
constexpr TextId kReferenceText{40318819};
constexpr TextId kNoFightsText{40320331};
constexpr TextId kNotGeneralText{40318845};
constexpr TextId kRefusedText{40318848};
// The same offset as the buttons in the activity tab, and different from the table's 90.
constexpr int kButtonPriority = kFirstTouchPriority + 89;
// Every tick here is a request, so 10000 ms means one about every 10 seconds. The activity tab
// instead ticks each second and counts.
constexpr int64_t kReportPeriodMs = 10000;
constexpr int kClanChatTab = 3;

}  // namespace

ClanBattlesTableCell* ClanBattlesTableCell::Load() {
    return loadLayout<ClanBattlesTableCell>("ClanBattlesTableCell");
}

void ClanBattlesTableCell::bind(engine::Binder& layout) {
    layout.member("backgroundWin", backgroundWin_);
    layout.member("backgroundLose", backgroundLose_);
    layout.member("flagWinIco", flagWinIco_);
    layout.member("flagLoseIco", flagLoseIco_);
    layout.member("nameFirstLabelTTF", nameFirstLabel_);
    layout.member("nameSecondLabelTTF", nameSecondLabel_);
    layout.member("rangFirstIco", rangFirstIco_);
    layout.member("rangSecondIco", rangSecondIco_);
    layout.member("oreLabel", oreLabel_);
    layout.member("goldLabel", goldLabel_);
    layout.member("woodLabel", woodLabel_);
    layout.member("valorsLabel", valorsLabel_);
    layout.member("spiritsLabel", spiritsLabel_);
    layout.member("timeLabel", timeLabel_);
    layout.member("refButton", refButton_);
    layout.member("infoButton", infoButton_);
    layout.selector("onRefButtonPress", &ClanBattlesTableCell::onRefButtonPress);
    layout.selector("onInfoButtonPress", &ClanBattlesTableCell::onInfoButtonPress);
}

void ClanBattlesTableCell::onLayoutLoaded() {
    infoButton_->setTouchPriority(kButtonPriority);
    refButton_->setTouchPriority(kButtonPriority);
}

// The row forwards presses only once target and handlers are set. The target is not owned, so the
// layer must still exist when a button is pressed.
void ClanBattlesTableCell::setSelectors(ClanBattlesLayer* target, Handler link, Handler replay) {
    target_ = target;
    link_ = link;
    replay_ = replay;
}

void ClanBattlesTableCell::onRefButtonPress() {
    if (target_ && link_) {
        (target_->*link_)(result_);
    }
}

void ClanBattlesTableCell::onInfoButtonPress() {
    if (target_ && replay_) {
        (target_->*replay_)(result_);
    }
}

// Sets all four pictures each time, so that the win and lose pairs are never shown together.
void ClanBattlesTableCell::setIsWin(bool win) {
    backgroundWin_->setVisible(win);
    flagWinIco_->setVisible(win);
    backgroundLose_->setVisible(!win);
    flagLoseIco_->setVisible(!win);
}

// Losses stand out by sign: -120 is written as "-120" in red, while 0 and 120 are white.
void ClanBattlesTableCell::setValue(int value, engine::Label* label) {
    label->setText(formatText("%d", value));
    label->setColor(value < 0 ? engine::kRed : engine::kWhite);
}

// The flag picks the name label and the rank picture together, true for the attacker's place and
// false for the defender's.
void ClanBattlesTableCell::setUser(const cm::ShortUserData& user, bool first) {
    engine::SystemLabel* nick = first ? nameFirstLabel_ : nameSecondLabel_;
    nick->setText(user.nickname());
    // White for a member of the clan, red for anyone else, as in the activity rows.
    nick->setColor(ClanReportTab::clan().isIn(user.id()) ? engine::kWhite : engine::kRed);
    const go::RankLevel* rank = StaticData::find(StaticData::current().getRankMap(), user.rank());
    // Without a rank entry, a resource name or a loaded frame, the current picture stays.
    if (rank && !rank->baseresourcename().empty()) {
        const std::string picture = rank->baseresourcename() + ".png";
        if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(picture)) {
            (first ? rangFirstIco_ : rangSecondIco_)->setFrame(frame);
        }
    }
}

void ClanBattlesTableCell::setResult(const go::FightResult& result, const std::vector<cm::ShortUserData>& users) {
    // A copy, so that a later press still has its fight after a new report has replaced results_.
    result_ = result;
    const cm::ShortUserData* attacker = nullptr;
    const cm::ShortUserData* defender = nullptr;
    for (const cm::ShortUserData& user : users) {
        // The first user with the right id is taken for each side. One user could fill both
        // places, as the two tests are independent.
        if (!attacker && user.id() == result.attackerid()) {
            attacker = &user;
        }
        if (!defender && user.id() == result.defenderid()) {
            defender = &user;
        }
    }
    // Any status other than WINNER shows as a loss.
    setIsWin(result.status() == cm::WINNER);
    // A side missing from the list is skipped, which leaves its name and rank as the layout set
    // them.
    if (attacker) {
        setUser(*attacker, true);
    }
    if (defender) {
        setUser(*defender, false);
    }
    for (const cm::RobData& loot : result.loot()) {
        // Only ore, wood and gold have a label; loot of another kind gives null and is passed
        // over. A resource that is not in the list keeps its label's text from the layout.
        engine::Label* label = loot.spec() == cm::ORE    ? oreLabel_
                               : loot.spec() == cm::WOOD ? woodLabel_
                               : loot.spec() == cm::GOLD ? goldLabel_
                                                         : nullptr;
        if (label) {
            setValue(static_cast<int>(loot.stealvalue()), label);
        }
    }
    setValue(result.strength(), valorsLabel_);
    setValue(result.spirits(), spiritsLabel_);
    timeLabel_->setText(GraphicUtils::makeDateFormatString(result.fighttimems(), true, true, true));
}

ClanBattlesLayer* ClanBattlesLayer::Load() {
    return loadLayout<ClanBattlesLayer>("ClanBattlesLayer");
}

void ClanBattlesLayer::bind(engine::Binder& layout) {
    bindTable(layout);
    layout.member("tableFromTo", tableFromTo_);
    layout.member("tableResult", tableResult_);
    layout.member("tableTime", tableTime_);
    layout.member("tableReference", tableReference_);
}

void ClanBattlesLayer::onLayoutLoaded() {
    tableFromTo_->setText(locString(kFromToText));
    tableResult_->setText(locString(kResultText));
    tableTime_->setText(locString(kTimeText));
    tableReference_->setText(locString(kReferenceText));
    // Stands until the first reply arrives. For a player who is no general it remains, since
    // updateData() then sends nothing.
    showGeneralNotice(kNoFightsText, kNotGeneralText);

    // The listeners are in place before the first request, so its reply finds a handler. They are
    // removed in the base destructor.
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kReportPeriodMs);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::GTactikReport, &ClanBattlesLayer::onReport);
    updateData();
}

// Touches the data only; the table shows the change after updateTable().
void ClanBattlesLayer::clearTable() {
    results_.clear();
    users_.clear();
}

void ClanBattlesLayer::onReport(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GTactikReport_out>();
    if (!reply) {
        return;
    }
    // Hidden for any reply of the right type, then shown again below if the request was refused or
    // there are no fights.
    tableEmpty_->setVisible(false);
    if (reply->code() != cm::OK) {
        showGeneralNotice(kRefusedText, kNotGeneralText);
        return;
    }
    // Users are replaced together with the results, because the rows look up names by the ids in
    // the fights.
    results_.assign(reply->results().begin(), reply->results().end());
    users_.assign(reply->suds().begin(), reply->suds().end());
    // Called for an empty list too, so that an existing table loses its old rows before the notice
    // appears.
    updateTable();
    if (results_.empty()) {
        showNotice(formatText(locString(kNoFightsText), minActiveMembers()));
    }
}

void ClanBattlesLayer::updateTable() {
    refreshTable(!results_.empty());
}

engine::TableCell* ClanBattlesLayer::tableCellAtIndex(engine::TableView*, size_t index) {
    ClanBattlesTableCell* cell = ClanBattlesTableCell::Load();
    // Past the end of results_ the row is returned unfilled, with no target for its buttons.
    if (cell && index < results_.size()) {
        cell->setSelectors(this, &ClanBattlesLayer::onRefButtonPress, &ClanBattlesLayer::onInfoButtonPress);
        cell->setResult(results_[index], users_);
    }
    return cell;
}

// Uses the same test as linkOf(), so a replay opened from the row and one named in a link agree on
// the side. Change both together.
std::string ClanBattlesLayer::sideOf(const go::FightResult& fight) {
    return clan().isIn(fight.defenderid()) ? "0" : "1";
}

std::string ClanBattlesLayer::linkOf(const go::FightResult& fight) {
    // Fight 123 against a clan mate gives "[fight=123,a=0]", any other "[fight=123,a=1]". The cast
    // makes the argument match %lld on platforms where a 64-bit id is a plain long.
    return formatText("[fight=%lld,a=%d]", static_cast<long long>(fight.fightid()),
                      clan().isIn(fight.defenderid()) ? 0 : 1);
}

void ClanBattlesLayer::onRefButtonPress(const go::FightResult& fight) {
    // The tab and the text are stored before the switch, so that they are already set when the
    // chat state starts.
    LoadingView::setOpenTabForChat(kClanChatTab);
    LoadingView::setTextForChat(linkOf(fight));
    LoadingView::switchState(loadingScreen::CHAT);
}

void ClanBattlesLayer::onInfoButtonPress(const go::FightResult& fight) {
    // The fight is found by its id alone; both users are passed as default messages without data.
    ArmyResultAnimationView::loadWithFtId(std::to_string(fight.fightid()), sideOf(fight), cm::ShortUserData(),
                                          cm::ShortUserData());
}
