/*
 * Shows a general the marches between the clan and other players as table rows, with a paid
 * speed-up or a paid look on each. onReport() turns a server reply into armies_ and users_, and
 * the table then builds rows that keep their own copy of a march. A one-second tick renews the
 * countdowns, drops marches that have struck and regularly asks for a new report. A press in a row
 * reaches the layer through the row's handler, and the layer keeps the march and its price until
 * the alert is answered. Both alerts share these two fields, so a new choice replaces the last
 * one.
 */
#include "screens/clan/battles/ClanActivityLayer.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ArmyCommands.h"
#include "logic/command/ClanCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/PostViewLetterCellFightTable.h"
#include "screens/army/PostViewUnitCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"

using pb::constants::GlobalConstants;

namespace {

constexpr TextId kFromToText{40318809};
constexpr TextId kArmyText{2286};
constexpr TextId kTimeText{40318816};
constexpr TextId kNotGeneralText{40318837};
constexpr TextId kNoMarchesText{40320328};
constexpr TextId kRefusedText{40318840};
constexpr TextId kSpeedupText{11007};
constexpr TextId kViewText{34729};
constexpr TextId kImpactText{40318830};
constexpr TextId kLeftText{159345};
// Differs from the offset of 90 that ClanReportTab.cpp gives the table, so a row's buttons and the
// table around them do not share a touch priority.
constexpr int kButtonPriority = kFirstTouchPriority + 89;
// Milliseconds. The report interval is counted in these ticks, so a change here shifts it as well.
constexpr int64_t kTickMs = 1000;
constexpr int kScoutingPriceKey = GlobalConstants::kGeneralIntelligencePricePinkFieldNumber;

// Impact times are compared with the server's clock, not the device's, so a wrongly set device
// does not distort the countdown.
int64_t now() {
    return Client::sharedInstance()->getProcessCenter()->getServerTime();
}

}  // namespace

void ClanActivityArmyIcon::bind(engine::Binder& layout) {
    layout.member("layerPicture", layerPicture_);
}

void ClanActivityArmyIcon::setImage(const std::string& name) {
    ContentManager& content = ContentManager::current();
    // The frame is looked up first, so a sprite is requested only for a name that resolves.
    if (!content.spriteFrameInternal(name)) {
        return;
    }
    engine::Sprite* picture = content.sprite(name);
    picture->setPosition(layerPicture_->contentSize().center());
    layerPicture_->addChild(picture);
}

ClanActivityTableCell* ClanActivityTableCell::Load() {
    return loadLayout<ClanActivityTableCell>("ClanActivityTableCell");
}

void ClanActivityTableCell::bind(engine::Binder& layout) {
    layout.member("backgroundAttack", backgroundAttack_);
    layout.member("backgroundDanger", backgroundDanger_);
    layout.member("attackIco", attackIco_);
    layout.member("dangerIco", dangerIco_);
    layout.member("rangFirstIco", rangFirstIco_);
    layout.member("rangSecondIco", rangSecondIco_);
    layout.member("nameFirstLabel", nameFirstLabel_);
    layout.member("nameSecondLabel", nameSecondLabel_);
    layout.member("armyLayer", armyLayer_);
    layout.member("exacTimeLabel", exacTimeLabel_);
    layout.member("timeLeftLabel", timeLeftLabel_);
    layout.member("speedupButton", speedupButton_);
    layout.member("viewButton", viewButton_);
    layout.selector("onSpeedupButtonPress", &ClanActivityTableCell::onSpeedupButtonPress);
    layout.selector("onViewButtonPress", &ClanActivityTableCell::onViewButtonPress);
}

void ClanActivityTableCell::onLayoutLoaded() {
    for (auto [button, title] : {std::pair{speedupButton_, kSpeedupText}, std::pair{viewButton_, kViewText}}) {
        button->setTitleFont(fonts::kLargeShadow);
        button->setTitle(locString(title));
        button->setTouchPriority(kButtonPriority);
    }
}

// Until this is called both buttons do nothing, as the press methods check target and handler. The
// target is a plain pointer and does not keep the layer alive.
void ClanActivityTableCell::setSelectors(ClanActivityLayer* target, Handler speedup, Handler view) {
    target_ = target;
    speedup_ = speedup;
    view_ = view;
}

void ClanActivityTableCell::onSpeedupButtonPress() {
    if (target_ && speedup_) {
        (target_->*speedup_)(army_);
    }
}

void ClanActivityTableCell::onViewButtonPress() {
    if (target_ && view_) {
        (target_->*view_)(army_);
    }
}

// Shows exactly one background and one icon of each pair. The flag is kept because setBattle()
// chooses unit counts and buttons by it.
void ClanActivityTableCell::setIsDanger(bool danger) {
    danger_ = danger;
    backgroundDanger_->setVisible(danger);
    dangerIco_->setVisible(danger);
    backgroundAttack_->setVisible(!danger);
    attackIco_->setVisible(!danger);
}

// A null user blanks the name and leaves the rank picture as it is.
void ClanActivityTableCell::showUser(const cm::ShortUserData* user, engine::Label* nick, engine::Sprite* rank) {
    if (!user) {
        nick->setText({});
        return;
    }
    nick->setText(user->nickname());
    // White marks a member of the clan, red anyone else.
    nick->setColor(ClanReportTab::clan().isIn(user->id()) ? engine::kWhite : engine::kRed);
    const go::RankLevel* level = StaticData::find(StaticData::current().getRankMap(), user->rank());
    if (level && !level->baseresourcename().empty()) {
        // A rank with no entry, no resource name or no frame keeps the picture already in place.
        if (engine::SpriteFrame* frame =
                ContentManager::current().spriteFrameInternal(level->baseresourcename() + ".png")) {
            rank->setFrame(frame);
        }
    }
}

// Fills the row from its own copy of the march, which updateTime() and the button handlers read
// later. Each side is matched to a user by id, and the first match counts.
void ClanActivityTableCell::setBattle(const pb::army::Army& army, const std::vector<cm::ShortUserData>& users) {
    army_ = army;
    const cm::ShortUserData* attacker = nullptr;
    const cm::ShortUserData* target = nullptr;
    for (const cm::ShortUserData& user : users) {
        if (!attacker && user.id() == army.userid()) {
            attacker = &user;
        }
        if (!target && user.id() == army.targetdata().userid()) {
            target = &user;
        }
        if (attacker && target) {
            break;
        }
    }
    // Only the target's membership decides, so a march on a clan mate is a danger whoever sent it.
    // This has to come before the units and buttons below, which read danger_.
    setIsDanger(ClanReportTab::clan().isIn(army.targetdata().userid()));
    showUser(attacker, nameFirstLabel_, rangFirstIco_);
    showUser(target, nameSecondLabel_, rangSecondIco_);

    armyLayer_->clearTable();
    // Starts at false for each march; one column with a unit is enough to set it.
    unitsKnown_ = false;
    const StaticData& data = StaticData::current();
    for (const pb::army::Column& column : army.columns()) {
        // Only the first unit of a column is shown, and unit(0) must not be read from an empty
        // column.
        if (column.unit_size() == 0) {
            continue;
        }
        const pb::unit::Unit& unit = column.unit(0);
        PostViewUnitCell* cell = PostViewUnitCell::Load();
        cell->setUnit(unit);
        // A march on a clan mate passes -1 instead of the real count: 250 units go in as -1 there,
        // but as 250 when a clan mate attacks.
        cell->setLabelCount(danger_ ? -1 : unit.count());
        cell->setLabelLevel(static_cast<int>(unit.level()), data.getUnitRock(unit.unittypeid(), unit.level()));
        cell->setPlace(column.id());
        armyLayer_->addCell(cell);
        unitsKnown_ = true;
    }
    armyLayer_->updateTable();
    // Emptying the strip hides it.
    armyLayer_->setVisible(true);
    if (engine::TableView* strip = armyLayer_->getTableView()) {
        strip->setTouchEnabled(false);
    }

    // A clan mate's attack offers the speed-up, a march on a clan mate the look. The look can be
    // pressed only while no unit is known, so once onArmyShow() has stored a march with units, its
    // rebuilt row has the button off.
    speedupButton_->setVisible(!danger_);
    speedupButton_->setTouchEnabled(!danger_);
    viewButton_->setVisible(danger_);
    viewButton_->setTouchEnabled(danger_ && !unitsKnown_);
    viewButton_->setEnabled(!unitsKnown_);
    exacTimeLabel_->setText(formatText("%s %s", locString(kImpactText),
                                       GraphicUtils::makeDateFormatString(army.attacktime(), true, true, false)));
}

// The label never goes below zero, but the result uses the unclamped difference. With attacktime
// 50000 and a server time of 50000, left is 0 and the march counts as struck.
bool ClanActivityTableCell::updateTime(int64_t serverTimeMs) {
    const int64_t left = saturatedDifference(army_.attacktime(), serverTimeMs);
    timeLeftLabel_->setText(formatText("%s %s", locString(kLeftText),
                                       GraphicUtils::makeTimeFormatString(std::max<int64_t>(left, 0), true, 2, false)));
    // Past blocktime the speed-up goes off, and nothing in this row turns it on again.
    if (serverTimeMs > army_.blocktime()) {
        speedupButton_->setEnabled(false);
    }
    return left > 0;
}

ClanActivityLayer* ClanActivityLayer::Load() {
    return loadLayout<ClanActivityLayer>("ClanActivityLayer");
}

void ClanActivityLayer::bind(engine::Binder& layout) {
    bindTable(layout);
    layout.member("tableFromTo", tableFromTo_);
    layout.member("tableArmy", tableArmy_);
    layout.member("tableTime", tableTime_);
}

void ClanActivityLayer::onLayoutLoaded() {
    tableFromTo_->setText(locString(kFromToText));
    tableArmy_->setText(locString(kArmyText));
    tableTime_->setText(locString(kTimeText));
    tableEmpty_->setVisible(false);
    // Registered for every player, not just a general: updateData() checks the role on each call,
    // so reports start by themselves if the player becomes one while the tab is open. The base
    // destructor removes both registrations.
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kTickMs);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::GTactikReport, &ClanActivityLayer::onReport);
    setSelector(proto::GArmyShow, &ClanActivityLayer::onArmyShow);
    setSelector(proto::ArmySpeedUp, &ClanActivityLayer::onSpeedupReply);
    setSelector(proto::GArmySpeedUp, &ClanActivityLayer::onSpeedupReply);
    if (isGeneral()) {
        updateData();
        return;
    }
    showNotice(locString(kNotGeneralText));
}

// Empties the data alone; the table and rowCells_ stay as they are until updateTable().
void ClanActivityLayer::clearTable() {
    armies_.clear();
    users_.clear();
}

void ClanActivityLayer::onReport(const GameServer::rttiMsg& envelope) {
    tableEmpty_->setVisible(false);
    const auto* reply = envelope.as<proto::GTactikReport_out>();
    if (!reply) {
        return;
    }
    if (reply->code() != cm::OK) {
        showGeneralNotice(kRefusedText, kNotGeneralText);
        return;
    }
    armies_.clear();
    users_.clear();
    const int64_t time = now();
    for (const auto* list : {&reply->attackers(), &reply->defender()}) {
        for (const pb::army::Army& army : *list) {
            // Keeps marches aimed at a user that have yet to strike. The strict comparison matches
            // updateTime() and the removal in onServerTime(), so a march due at this very moment
            // is left out in all three.
            if (army.has_targetdata() && army.targetdata().has_userid() && time < army.attacktime()) {
                armies_.push_back(army);
            }
        }
    }
    // The table is refreshed here too, so that rows from an earlier report disappear before the
    // notice is shown.
    if (armies_.empty()) {
        updateTable();
        showNotice(formatText(locString(kNoMarchesText), minActiveMembers()));
        return;
    }
    users_.assign(reply->suds().begin(), reply->suds().end());
    // The table fills from the bottom, so the last march goes first to show them from the top in the reply's order.
    std::reverse(armies_.begin(), armies_.end());
    updateTable();
}

// The old rows are dropped before the reload, since tableCellAtIndex() appends each new one.
// Otherwise replaced rows would go on being ticked.
void ClanActivityLayer::updateTable() {
    rowCells_.clear();
    refreshTable(!armies_.empty());
}

engine::TableCell* ClanActivityLayer::tableCellAtIndex(engine::TableView*, size_t index) {
    ClanActivityTableCell* cell = ClanActivityTableCell::Load();
    // The index is checked because clearTable() empties armies_ without a reload. A row past the
    // end stays unfilled, and its buttons have no target.
    if (cell && index < armies_.size()) {
        cell->setSelectors(this, &ClanActivityLayer::onSpeedup, &ClanActivityLayer::onView);
        // Must precede updateTime(), which reads the march stored here.
        cell->setBattle(armies_[index], users_);
        cell->updateTime(now());
        rowCells_.emplace_back(cell);
    }
    return cell;
}

void ClanActivityLayer::onServerTime(int64_t nowMs) {
    bool anyDone = false;
    // Walks a copy, which also holds references to the rows, so a change to rowCells_ during the
    // loop cannot invalidate it.
    for (const auto& cell : std::vector(rowCells_)) {
        // The |= operator does not short-circuit, so rows after a finished one still get their new
        // time.
        anyDone |= !cell->updateTime(nowMs);
    }
    if (anyDone) {
        std::erase_if(armies_, [nowMs](const pb::army::Army& army) { return army.attacktime() <= nowMs; });
        updateTable();
    }
    // The countdown starts at 0, so the first tick already asks for a report. From 10 it takes
    // eleven ticks to fall to -1, which makes one request about every 11 seconds.
    if (--reportCountdown_ < 0) {
        reportCountdown_ = kReportTicks;
        updateData();
    }
}

void ClanActivityLayer::onSpeedup(const pb::army::Army& army) {
    const StaticData& data = StaticData::current();
    // The closeness rule applies only to a march with an attackftid; without one the check is
    // skipped.
    if (!army.attackftid().empty() && !data.canSpeedupPvpArmy(army.starttime(), army.attacktime())) {
        AlertBoxView::showAlertDefault(AlertPreset::MarchTooClose);
        return;
    }
    // The march may have struck since the row was last ticked, and then there is nothing left to
    // price.
    const int64_t remaining = saturatedDifference(army.attacktime(), now());
    if (remaining <= 0) {
        return;
    }
    // The cast comes before the division to keep fractions of a second: 90500 ms is priced as 90.5
    // s, not 90.
    const int price = data.calculateSpeedUpPrice(static_cast<float>(remaining) / 1000);
    // Copied, because the reference points into the row, which a reload may release before the
    // alert is answered.
    selectedArmy_ = army;
    selectedPrice_ = price;
    AlertBoxView::showAlertDefault(AlertPreset::SpeedUpMarch, {this, &ClanActivityLayer::alertHandler}, kConfirmTag,
                                   price);
}

void ClanActivityLayer::onView(const pb::army::Army& army) {
    // A fixed price from the static data, unlike the speed-up, whose price depends on the time
    // left.
    const int price = static_cast<int>(StaticData::current().getGlobalIntByKey(kScoutingPriceKey));
    selectedArmy_ = army;
    selectedPrice_ = price;
    AlertBoxView::showAlertDefault(AlertPreset::ClanScouting, {this, &ClanActivityLayer::viewAlertHandler}, kConfirmTag,
                                   price);
}

// Leaves the selection in place, while alertHandler() takes it out.
void ClanActivityLayer::viewAlertHandler(int tag, engine::Object*) {
    if (tag == kConfirmTag && selectedArmy_) {
        gameCommand::GArmyShow::create(selectedArmy_->attackftid())->execute(false);
    }
}

void ClanActivityLayer::alertHandler(int tag, engine::Object*) {
    if (tag != kConfirmTag || !selectedArmy_) {
        return;
    }
    // Taking the march out of the selection makes a second confirmation do nothing, so one choice
    // sends one command.
    const pb::army::Army army = *std::exchange(selectedArmy_, std::nullopt);
    // The player's own march uses the ordinary command. For a clan mate's, the owner's id, the
    // march id and the price quoted in the alert are sent.
    if (army.userid() == Client::sharedInstance()->getUser().id()) {
        gameCommand::ArmySpeedUp::create(mclient::Army::create(army))->execute(false);
    } else {
        gameCommand::GArmySpeedUp::create(army.userid(), army.id(), selectedPrice_)->execute(false);
    }
    clearTable();
    // Asks for a report at once; onSpeedupReply() asks again when the speed-up is answered, so the
    // new impact time can be picked up then.
    updateData();
}

void ClanActivityLayer::onArmyShow(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GArmyShow_out>();
    if (!reply) {
        return;
    }
    if (reply->code() == cm::OK) {
        const pb::army::Army& shown = reply->army();
        // Matched by id, not by index, since a report or the tick may have changed armies_ since
        // the request. A march that has gone by then is ignored.
        const auto found = std::find_if(armies_.begin(), armies_.end(),
                                        [&](const pb::army::Army& army) { return army.id() == shown.id(); });
        if (found != armies_.end()) {
            *found = shown;
            updateTable();
        }
    } else if (reply->code() == cm::LOW_MONEY) {
        AlertBoxView::showAlertDefault(AlertPreset::NotEnoughRubies);
    }
}
