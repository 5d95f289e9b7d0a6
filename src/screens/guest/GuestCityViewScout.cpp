/*
 * Fills the visitor's view of another city with what scouting reveals, shows the owner's clan and
 * battle figures, and opens the attack window. The first press of the scout button runs scout(),
 * which spreads the unit records of city_ over the column cells, guestArmy_ and the defence slots.
 * A later press offers the columns for diamonds, and onBuyColumn writes the server's answer to the
 * same places. columnsScouted_ tells the two kinds of press apart. Attack and capture both go
 * through openAttack, which keeps its window in attackView_ until onArmiViewClose takes it down.
 */
#include <map>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/command/MapCommands.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Column.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell.h"
#include "screens/guest/GuestCityView.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kEmptyColumnText{1197743};    // "Not garrisoned"
constexpr TextId kNoClanText{728732};          // "No clan"
constexpr TextId kClanText{833081};            // "Clan"
constexpr TextId kAttentionTitle{1694298};     // "Attention"
constexpr TextId kValorUnknownText{42076030};  // what the valor figures are, and why they are unknown
constexpr TextId kRatesUnknownText{42143339};  // the same for the win rates
constexpr TextId kOkText{40175125};            // "OK"
constexpr char kPlaceholder[] = "---";
constexpr float kClanRowMargins = 44;
/// The height of the panel when it holds only the clan's row.
constexpr float kClanRowHeight = 52;
constexpr engine::Color kWhite{255, 255, 255};
/// A column without units. A column whose contents are not bought yet reads 0.
constexpr int64_t kEmptyColumn = -1;
constexpr int kAttackClosePriority = kFirstTouchPriority + 69;

// The wall types of the defence line, which the attack window draws at the city's levels.
constexpr int64_t kGateType = 12968;
constexpr int64_t kTowerType = 28743;
constexpr int64_t kWallType = 13887;
constexpr int64_t kCornerType = 13889;

// One piece of the drawn wall. Its id, place and type are fixed here; only its level comes from
// the city.
struct WallPiece {
    int id;
    int x;
    int y;
    int64_t typeId;
};

// Runs from corner to corner in falling y, with the gate between the two halves at x 0. Wall
// pieces next to each other lie 5 apart, as in 21, 16, 11, 6.
constexpr WallPiece kDefenceLine[] = {
    {1, 2, 30, kCornerType}, {2, 1, 26, kTowerType},  {3, 1, 21, kWallType},   {4, 1, 16, kWallType},
    {5, 1, 11, kWallType},   {6, 1, 6, kWallType},    {7, 0, 0, kGateType},    {8, 1, -7, kTowerType},
    {9, 1, -12, kWallType},  {10, 1, -17, kWallType}, {11, 1, -22, kWallType}, {12, 2, -26, kCornerType},
};

Client& client() {
    return *Client::sharedInstance();
}

// The offer shows this price and alertHandler compares the player's diamonds with it, so both have
// to read it from here to agree.
int64_t columnPrice() {
    return StaticData::current().getGlobalIntByKey(pb::constants::GlobalConstants::kPriceToOpenColumnFieldNumber);
}

mclient::Unit* unitOf(const pb::unit::Unit& record) {
    return mclient::Unit::create(record.count(), record.unittypeid(), record.level(), record.columnid());
}

// The format writes a minus by itself, so only values from 1 up get a sign added: 5 gives "+5", 0
// gives "0" and -3 gives "-3".
std::string signedValue(int value) {
    return formatText("%s%i", value >= 1 ? "+" : "", value);
}

/// A figure the server knows shows, and its button, which explains an unknown figure, stops answering.
void showRate(engine::Label& label, engine::Button& button, bool known, int percent) {
    label.setText(known ? formatText("%d%%", percent) : std::string{kPlaceholder});
    button.setTouchEnabled(!known);
}

}  // namespace

// The type id picks the outcome: a positive one shows the unit, -1 marks the column as not
// garrisoned, and 0 changes nothing, so the cell goes on showing what it did before. The index
// must be below kColumns, which both callers ensure by clamping their loops.
void GuestCityView::showColumn(int index, const pb::unit::Unit& unit) {
    ArmyViewColumnCell& cell = *columns_[index];
    if (unit.unittypeid() > 0) {
        engine::Ref<mclient::Unit> shown = unitOf(unit);
        cell.setUnit(shown, true);
        cell.hideUnique();
        cell.showQuestion(false);
        cell.showFog(false);
        cell.hideLevel();
        cell.setDeltaCount(unit.count(), unit.columnid());
        cell.showLocker(false);
    } else if (unit.unittypeid() == kEmptyColumn) {
        cell.showQuestion(false);
        cell.setPlace(locString(kEmptyColumnText));
    }
}

// Adds units to the army's columns without emptying them first, so a second run over the same army
// would add them again. The columnsScouted_ flag keeps the scout button from causing that.
void GuestCityView::scout() {
    // The view has four columns; records beyond them have nowhere to show.
    const int shown = std::min(city_.units_size(), kColumns);
    for (int index = 0; index < shown; ++index) {
        const pb::unit::Unit& unit = city_.units(index);
        showColumn(index, unit);
        if (guestArmy_) {
            if (mclient::Column* column = guestArmy_->getColumn(index)) {
                column->addChild(unitOf(unit));
            }
        }
        updateDefenceUnit(index, unit);
    }
    // With the columns already open there is nothing left to offer, so the scouting layer goes.
    // Otherwise the flag turns the next press into the offer.
    if (city_.columnalreadyopen() != 0) {
        scoutLayer_->setVisible(false);
    } else {
        columnsScouted_ = true;
    }
}

void GuestCityView::updateDefenceUnit(int index, const pb::unit::Unit& unit) {
    // A negative index is caught before the cast, which would turn -1 into the largest size_t.
    ArmyViewUnit* slot = index < 0 ? nullptr : getDefenceUnit(static_cast<size_t>(index));
    if (!slot) {
        return;
    }
    // Only a column known to be empty hides its slot. With type 0 the slot stays visible and gets
    // the fog below, so unknown contents still show as something being there.
    slot->setVisible(unit.unittypeid() != kEmptyColumn);
    if (unit.unittypeid() > 0) {
        slot->clear();
        slot->setUnit(unit.unittypeid(), 1, -1, false);
        slot->setCount(unit.count(), unit.columnid());
        slot->hideUnique();
    } else {
        slot->setIsFog(true);
    }
}

void GuestCityView::onScoutButtonPress() {
    if (columnsScouted_) {
        AlertBoxView::showAlertDefault(AlertPreset::Scout, {this, &GuestCityView::alertHandler}, kBuyColumnsTag,
                                       static_cast<int>(columnPrice()));
        return;
    }
    scout();
    // scout() sets the flag only while the columns are not open yet; setting it here covers its
    // other branch too.
    columnsScouted_ = true;
    // Only a press that scouts gets this far, since the offer returns above.
    if (client().getClientData().performedfirstpvp() == 0) {
        UpsightEvent::createMilestonesPvp("4_spy", true);
    }
}

// Serves two alerts, told apart by tag: the offer itself and, when diamonds fall short, the one
// that leads to the shop. At a price of 50, a player with 49 gets the shop alert, while one with
// exactly 50 sends the command. No column changes here; that waits for onBuyColumn.
void GuestCityView::alertHandler(int tag, engine::Object* /*sender*/) {
    if (tag == kBuyColumnsTag) {
        if (client().getUser().diamonds() < columnPrice()) {
            AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &GuestCityView::alertHandler},
                                           kShopTag, 0);
            return;
        }
        gameCommand::BuyColumn::create(city_.sud().id(), client().getCurCityID())->execute();
    } else if (tag == kShopTag) {
        onShopResClick();
    }
}

// Applies a purchase once the server has confirmed it. A message with a request number below 1, of
// another type or with a code other than OK is dropped, and the scouting layer stays as it was.
void GuestCityView::onBuyColumn(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::BuyColumn_out>();
    if (envelope.requestNumber < 1 || !reply || reply->code() != cm::OK) {
        return;
    }
    // The reply names its own city, and units of a different one must not overwrite the columns on
    // view.
    if (reply->city().sud().id() == city_.sud().id()) {
        const int shown = std::min(reply->city().units_size(), kColumns);
        for (int index = 0; index < shown; ++index) {
            const pb::unit::Unit& unit = reply->city().units(index);
            showColumn(index, unit);
            *city_.mutable_units(index) = unit;
            if (mclient::Column* column = guestArmy_ ? guestArmy_->getColumn(index) : nullptr) {
                // The column may still hold the unit that scout() added; without emptying it, the
                // bought record would stand beside the old one.
                column->removeAllChildren();
                column->addChild(unitOf(unit));
            }
            updateDefenceUnit(index, unit);
        }
    }
    scoutLayer_->setVisible(false);
}

void GuestCityView::loadStatistic() {
    const cm::ShortUserData& owner = city_.sud();
    // The caption is set first because its width is measured below to find the room for the name.
    clanLabel_->setText(locString(kClanText) + ":");
    if (owner.guildid() != 0) {
        // The name shares the row with the caption.
        const float room = layerStatistic_->contentSize().width - clanLabel_->contentSize().width - kClanRowMargins;
        // With a panel 300 wide and a caption of 50, the name gets 300 - 50 - 44 = 206.
        alignStringOnMaxWidth(clanNameLabel_, room, owner.guildname());
    } else {
        clanNameLabel_->setText(locString(kNoClanText));
    }
    const bool clanMate = isFromMyClan();
    if (!clanMate) {
        const int win = city_.deltastrengthifwin();
        const int loss = city_.deltastrengthifloose();
        // Both figures at 0 count as unknown. One that differs from 0 makes both known: a win of
        // 12 and a loss of 0 read "+12" and "0".
        if (win != 0 || loss != 0) {
            labelStatisticLeftValor_->setColor(colourA_);
            labelStatisticLeftValor_->setText(signedValue(win));
            labelStatisticRightValor_->setText(signedValue(loss));
            buttonStatisticValor_->setTouchEnabled(false);
        } else {
            labelStatisticLeftValor_->setText(kPlaceholder);
            // Takes back colourA_, which an earlier run with known figures may have left on the
            // label.
            labelStatisticLeftValor_->setColor(kWhite);
            labelStatisticRightValor_->setText("");
            buttonStatisticValor_->setTouchEnabled(true);
        }
        // The presence test separates a known 0, shown as "0%", from a missing figure, shown as
        // the placeholder. The controls named Lose carry the attack wins, those named Win the
        // defence wins.
        showRate(*labelStatisticLeftLose_, *buttonStatisticLose_, city_.has_percentsattackwins(),
                 city_.percentsattackwins());
        showRate(*labelStatisticLeftWin_, *buttonStatisticWin_, city_.has_percentsdefencewins(),
                 city_.percentsdefencewins());
    }
    for (engine::Layer* layer : {layerStatisticValor_.get(), layerStatisticLose_.get(), layerStatisticWin_.get()}) {
        layer->setVisible(!clanMate);
    }
    // A clan mate's city shows only the clan, so the panel keeps to its row instead of standing empty below it.
    const engine::Size panel = layerStatistic_->contentSize();
    const float height = clanMate ? kClanRowHeight : panel.height;
    spriteStatisticBack_->setContentSize({panel.width, height});
    // Measured down from the panel's top. In a panel 200 high, the clan row's centre lies at 200 -
    // 26 = 174, so a background anchored at its middle spans 148 to 200.
    spriteStatisticBack_->setPosition({panel.width / 2, panel.height - height / 2});
}

void GuestCityView::onButtonStatisticValorPress() {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kAttentionTitle), locString(kValorUnknownText), {},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
}

void GuestCityView::onButtonStatisticLosePress() {
    showStatisticAlarm();
}

void GuestCityView::onButtonStatisticWinPress() {
    showStatisticAlarm();
}

void GuestCityView::showStatisticAlarm() {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kAttentionTitle), locString(kRatesUnknownText), {},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
}

void GuestCityView::onAttackButtonPress() {
    openAttack(false);
}

void GuestCityView::onCapAttackClick() {
    openAttack(true);
}

void GuestCityView::openAttack(bool capture) {
    // Until a city has come there is nothing to attack.
    if (!cityLoaded_ || !guestArmy_) {
        return;
    }
    // Sent before the window is loaded, so the milestone counts the press even if LOAD() returns
    // nothing. Capturing does not count towards it.
    if (!capture && client().getClientData().performedfirstpvp() == 0) {
        UpsightEvent::createMilestonesPvp("5_attack", true);
    }
    // One attack window at a time; the visitor stays.
    if (attackView_) {
        closeArmyView();
    }
    ArmyAttackView* view = ArmyAttackView::LOAD();
    if (!view) {
        return;
    }
    attackView_ = view;
    // The server's march time goes in first, so that the target's panel shows it.
    if (city_.has_pathtime()) {
        view->setPathTime(city_.pathtime());
    }
    view->setShopCallback({this, &GuestCityView::onShopResClick});
    view->setTargetPrefs(capture ? armyAttack::captureCity : armyAttack::attack, guestArmy_->getTarget().wx,
                         guestArmy_->getTarget().wy, city_.nick(), true, city_.cooldowntill() > 0, nullptr);
    view->setArmyForUser(guestArmy_);
    view->setCloseCallback({this, &GuestCityView::onArmiViewClose});
    const City& own = *client().getCurCity();
    const Building* hall = own.getHall();
    // Without a hall there is no capacity to read, and the maximum becomes 0.
    view->setMaxResAmount(hall ? static_cast<int64_t>(hall->getStat(pb::statvalue::GOLD_CAPACITY)) : 0);
    view->setCurrentResAmount(own.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD));
    view->setIgnoresAnchor(false);
    view->getCloseSignal().connect(this, &GuestCityView::closeArmyView);
    view->setTouchPriorityCloseButton(kAttackClosePriority);
    view->setPosition(contentSize().center());
    addChild(view);
    placeWindow(*view);
    view->setShowCoordinates(!anonymous_);
    if (!capture) {
        view->setWalls(defenceLine());
    }
}

// Takes the attack window down, if there is one. A null sender also sends the visitor to the map;
// closeArmyView passes the view itself to avoid that.
void GuestCityView::onArmiViewClose(engine::Object* sender) {
    if (attackView_) {
        // attackView_ is emptied before the removal, so a nested call finds nothing left to close,
        // while the local reference keeps the window alive until the block ends.
        const engine::Ref<ArmyAttackView> view = std::exchange(attackView_, nullptr);
        view->getCloseSignal().disconnect(this, &GuestCityView::closeArmyView);
        view->removeFromParent();
    }
    if (!sender) {
        showMap();
    }
}

void GuestCityView::closeArmyView() {
    onArmiViewClose(this);
}

// Gathers one level per wall type and gives it to every piece of that type. If the city lists a
// tower at level 3 and later one at 5, the later entry wins and both tower pieces get 5. A type
// the city lacks is drawn at level 1.
std::vector<go::Building> GuestCityView::defenceLine() const {
    std::map<int64_t, int> levels;
    for (const go::Building& building : city_.buildings()) {
        const int64_t type = building.buildingtypeid();
        if (type == kGateType || type == kTowerType || type == kWallType || type == kCornerType) {
            levels[type] = building.level();
        }
    }
    std::vector<go::Building> line;
    for (const WallPiece& piece : kDefenceLine) {
        go::Building& wall = line.emplace_back();
        wall.set_id(piece.id);
        wall.set_x(piece.x);
        wall.set_y(piece.y);
        wall.set_buildingtypeid(piece.typeId);
        const auto found = levels.find(piece.typeId);
        wall.set_level(found == levels.end() ? 1 : found->second);
    }
    return line;
}
