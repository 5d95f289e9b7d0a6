/*
 * Fills the attack screen's strip of units, works out how many of a unit go into a column, and
 * keeps and restores the last army. loadUnits rebuilds the strip, with the units approved against
 * the target first. A tap then passes from cellAddPress to addCellToOpenColumn, which fills the
 * chosen column with the number from getCount and moves the choice to the next empty column.
 * Columns and enemy columns share one index, so the two sets must stay parallel. After a count
 * changes, checkUnitRestiction switches the send button between sendArmy and sendBlocked.
 */
#include <algorithm>
#include <cmath>

#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/content/RGBAExtension.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickModel.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/InvaderController.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/control/PlusMinusBar.h"

namespace {

constexpr TextId kAttentionTitle{1694298};     // "Attention"
constexpr TextId kNotAllowedText{40355186};    // "These troops cannot fight against this target."
constexpr TextId kUnitsMissingText{40515220};  // "Some troops of your last army are no longer at home. Compose the …"
constexpr int kAttackUnitListKey = 241;
constexpr float kSliderSeconds = 1.0f / 60;
constexpr int kSecondColumn = 1;
constexpr uint8_t kAsleepOpacity = 110;

// An unknown list id gives an empty result, just as an empty list does, and loadUnits reads an
// empty result as no restriction at all.
std::vector<int64_t> unitListIds(int64_t listId) {
    std::vector<int64_t> ids;
    if (const auto* list = StaticData::find(StaticData::current().getUnitListMap(), listId)) {
        for (const auto& entry : list->units()) {
            ids.push_back(entry.unittypeid());
        }
    }
    return ids;
}

// Both -1 and 0 stand for no maximum; a limit counts from 1 up.
bool capped(int32_t limit) {
    return limit != -1 && limit > 0;
}

}  // namespace

// An invader comes before the location, and one whose tower type isn't found falls through to the
// location. Null means there is no location, the location is a Morwick, or its camp type is
// unknown; loadUnits then leaves the booster panel as it is.
const go::TowerType* ArmyAttackView::targetTowerType() const {
    if (invaderId_ > 0) {
        if (const go::TowerType* tower =
                Client::sharedInstance()->getControllersFacade()->getInvaderController()->getTowerTypeById(
                    invaderId_)) {
            return tower;
        }
    }
    if (!targetLocation_ || Client::sharedInstance()->getMorwickWorldModel()->getMorwickById(targetLocation_->id())) {
        return nullptr;
    }
    return StaticData::find(StaticData::current().getCampTypeMap(), targetLocation_->citytypeid());
}

// The first source that fits decides: the invader's list, then the list for player fights when
// there is no location, then the Morwick's own ids, then the camp's cave or the camp itself. An
// empty result lifts the restriction, so a new kind of target that falls through to one will
// accept every unit.
std::vector<int64_t> ArmyAttackView::approvedUnits() const {
    const StaticData& data = StaticData::current();
    if (invaderId_ > 0) {
        if (const go::TowerType* tower =
                Client::sharedInstance()->getControllersFacade()->getInvaderController()->getTowerTypeById(
                    invaderId_)) {
            return unitListIds(tower->unitlistid());
        }
    }
    if (!targetLocation_) {
        // A global value of 0 means that no list is set, so no unit is barred.
        if (pvpRules_ && data.getGlobalIntByKey(kAttackUnitListKey) != 0) {
            return unitListIds(data.getGlobalIntByKey(kAttackUnitListKey));
        }
        return {};
    }
    if (const MorwickModel* fortress =
            Client::sharedInstance()->getMorwickWorldModel()->getMorwickById(targetLocation_->id())) {
        const auto& ids = fortress->getMorwickType().approvedunitsids();
        return {ids.begin(), ids.end()};
    }
    const go::TowerType* camp = targetTowerType();
    if (!camp) {
        return {};
    }
    // A camp with a cave uses the cave's list in place of its own, not in addition to it.
    if (camp->cavetypeid() != 0) {
        const auto* cave = StaticData::find(data.getCaveTypeMap(), camp->cavetypeid());
        return cave ? unitListIds(cave->unitlistid()) : std::vector<int64_t>{};
    }
    return unitListIds(camp->unitlistid());
}

// Throws away the rows and builds them anew from the static unit types, the country's technologies
// and the current city's stacks. heldTypes names the types that keep a row even when their stack
// in the city is down to zero.
void ArmyAttackView::loadUnits(const std::vector<int64_t>& heldTypes) {
    const std::vector<int64_t> approved = approvedUnits();
    // Against a camp or an invader its own groups of boosters replace those against players.
    if (const go::TowerType* tower = targetTowerType(); tower && boosterSelectionPanel_) {
        boosterSelectionPanel_->setAllowedBoosters(tower);
    }
    // The two groups are sorted apart and then joined, so approved units lead whatever their sort
    // order. With types 3, 5, 7 and 9 and an approved list of 5 and 9, the strip runs through 5
    // and 9 first, then 3 and 7, each pair in sortUnits order. With an empty approved list
    // everything lands in the second group.
    std::vector<const pb::unit::UnitType*> first;
    std::vector<const pb::unit::UnitType*> others;
    for (const auto& [id, type] : StaticData::current().getUnitTypes()) {
        const bool listed = std::find(approved.begin(), approved.end(), id) != approved.end();
        (listed ? first : others).push_back(&type);
    }
    ArmyViewTable::sortUnits(first);
    ArmyViewTable::sortUnits(others);
    first.insert(first.end(), others.begin(), others.end());

    // The counterpart of addDelegate below: the view takes itself off the old rows while they can
    // still be reached, which has to happen before clearTable.
    for (const ArmyCellInfo& model : tableLayer_->getCellsInfos()) {
        const_cast<ArmyCellInfo&>(model).delDelegate(this);
    }
    tableLayer_->clearTable();
    const Country& country = *Client::sharedInstance()->getCountry();
    const City& city = *Client::sharedInstance()->getCurCity();
    for (const pb::unit::UnitType* type : first) {
        // A type needs both a technology in the country and a stack in the city to get a row, and
        // a type that already has one is not added twice.
        mclient::Technology* technology = country.TechByID(type->technologyid());
        const mclient::Unit* stack = city.UnitByID(type->id());
        if (!technology || !stack || tableLayer_->getCellById(type->id())) {
            continue;
        }
        if (stack->getCount() == 0 && std::find(heldTypes.begin(), heldTypes.end(), type->id()) == heldTypes.end()) {
            continue;
        }
        // A unit that isn't approved still gets its row, marked as not allowed, so the player sees
        // it; loadArmy passes over such rows.
        const bool allowed =
            approved.empty() || std::find(approved.begin(), approved.end(), type->id()) != approved.end();
        // Bounded: an attack price from the static data outside the type's range would make the price undefined.
        const auto price = truncatedTo<int64_t>(technology->getStat(pb::statvalue::ATTACK1000));
        ArmyCellInfo* row = tableLayer_->addCell(*type, stack->getCount(), allowed, cm::GOLD, price);
        row->addDelegate(this);
    }
    tableLayer_->setAddHandler({this, &ArmyAttackView::cellAddPress});
    onCountAvailableChange(0);
}

// The enemy unit handed to the table is the one facing this column, found by the same index. The
// restriction check runs here too, so the button mode can change merely by choosing a column.
void ArmyAttackView::selectColumn(ArmyViewColumnCell2& column) {
    chooseColumn(column);
    tableLayer_->setEnemyUnit(enemyColumns_[static_cast<size_t>(columnIndex(column))]->getUnitTypeID());
    checkUnitRestiction();
    onColumnPriceChanged();
}

// A poll that is already running is dropped first, so repeated calls leave one poll and not
// several.
void ArmyAttackView::followSlider() {
    unschedule(&ArmyAttackView::pollSlider);
    schedule(&ArmyAttackView::pollSlider, kSliderSeconds);
}

void ArmyAttackView::pollSlider(float) {
    slideValueChanged(0);
}

// The float argument is ignored; the number comes from the slider itself and loses its fraction,
// so 12.9 sets 12. With no column chosen, or no unit in it, the slider moves without effect.
void ArmyAttackView::slideValueChanged(float) {
    if (!selectedColumn_ || !selectedColumn_->getArmyCellInfo()) {
        return;
    }
    selectedColumn_->setCount(static_cast<int>(countSlider_->getValue()));
    checkUnitRestiction();
    onColumnPriceChanged();
}

void ArmyAttackView::unschelduleSlider() {
    unschedule(&ArmyAttackView::pollSlider);
}

// A grey row that still has units available is barred by the target, so the tap gets an
// explanation. A grey row with nothing left is ignored without a message.
void ArmyAttackView::cellAddPress(ArmyViewTableCell* cell) {
    if (!acceptUnitPresses_ || !cell) {
        return;
    }
    if (cell->isGray()) {
        if (cell->getArmyInfo() && cell->getArmyInfo()->getCountAvailable() > 0) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kAttentionTitle), locString(kNotAllowedText));
        }
        return;
    }
    addCellToOpenColumn(cell);
}

void ArmyAttackView::showWhetherUnitsTakeTaps() {
    // Done leaves no column chosen, and a troop's tap fills only the chosen one: the strip then looks asleep, takes
    // no troop's tap and says to tap a column, rather than taking taps that do nothing.
    const bool asleep = !acceptUnitPresses_ && !layerCounter_->isVisible();
    labelChooseColumn_->setVisible(asleep);
    // Opacity and taps are touched only when the state flips, with unitsAsleep_ remembering the
    // last one, so this can be called after any change at little cost.
    if (asleep != unitsAsleep_) {
        unitsAsleep_ = asleep;
        vestra::RGBAExtension::setOpacityBelow(*tableLayer_, asleep ? kAsleepOpacity : 255);
        tableLayer_->setCellsTakeTaps(!asleep);
    }
}

void ArmyAttackView::addCellToOpenColumn(ArmyViewTableCell* cell) {
    TutorialLayer::sharedController()->playTutorial();
    if (selectedColumn_ && cell->getArmyInfo()) {
        ArmyCellInfo& row = *cell->getArmyInfo();
        // The index is taken before selectColumn moves the choice on; read afterwards, it would
        // name the next column and pair this unit with the wrong enemy.
        const int index = columnIndex(*selectedColumn_);
        selectedColumn_->setUnit(row, getCount(index, row), -1, false);
        selectedColumn_->setEnemyUnit(enemyColumns_[static_cast<size_t>(index)]->getUnitTypeID());
        selectColumn(nextEmptyColumn(*selectedColumn_));
        setButtonMode(sendArmy);
        onColumnPriceChanged();
    }
    // This check has to come last. setButtonMode above sets sendArmy without looking at the
    // maximums, so an army over a maximum is put back to sendBlocked here.
    checkUnitRestiction();
}

// Proposes a count in one of two ways. Without an expedition it matches the value of the enemy
// column opposite; in an expedition it gives the unit an even share of what is left of costLimit_.
int ArmyAttackView::getCount(int columnIndex, const ArmyCellInfo& row) const {
    const pb::unit::UnitType& type = row.getUnitType();
    const int64_t price = row.getPrice();
    // Both maximums apply and the smaller wins: 500 units with 200 allowed in a column and 300 in
    // an army become 200.
    const auto capByType = [&type](int64_t count) {
        if (capped(type.maxcountincolumn())) {
            count = std::min<int64_t>(count, type.maxcountincolumn());
        }
        if (capped(type.maxcountinarmy())) {
            count = std::min<int64_t>(count, type.maxcountinarmy());
        }
        return count;
    };
    int64_t count = 0;
    if (expeditionTypeId_ == kNone) {
        // A positive value is matched by rounding up, so 1000 at a price of 300 gives 4 units and
        // not 3. A value of 0 asks for a single unit. A negative one falls back on a 24th of the
        // current resource amount: 48000 / 24 = 2000, which at a price of 150 gives 13.
        const int64_t value = enemyColumnValues_[static_cast<size_t>(columnIndex)];
        // Dividing by a zero price is avoided by starting from the largest count; the maximums and
        // the units available then bring it down.
        if (price == 0) {
            count = std::numeric_limits<int32_t>::max();
        } else if (value < 0) {
            count =
                truncatedTo<int64_t>(static_cast<double>(getCurrentResAmount()) / 24.0 / static_cast<double>(price));
        } else if (value == 0) {
            count = 1;
        } else {
            // Bounded: a column's value or a price from the server outside the type's range would make the count
            // undefined.
            count = truncatedTo<int64_t>(std::ceil(static_cast<float>(value) / static_cast<float>(price)));
        }
        // Cheap values and dear units can truncate to 0, so at least one is proposed. Against a
        // unique enemy unit it is exactly one, before the limits are applied.
        count = std::max<int64_t>(count, 1);
        if (enemyColumns_[static_cast<size_t>(columnIndex)]->isUnique()) {
            count = 1;
        }
        count = capByType(count);
        return static_cast<int>(std::min<int64_t>(count, row.getCountAvailable()));
    }
    // Bounded: prices and a limit from the server whose products or sums leave the type would make the count
    // undefined.
    int64_t sum = 0;
    int empty = 0;
    for (const auto& column : attackColumns_) {
        if (column->getArmyCellInfo()) {
            sum = saturatedSum(sum, saturatedProduct(column->getCount(), column->getArmyCellInfo()->getPrice()));
        } else {
            ++empty;
        }
    }
    // With a limit of 10000, one column already costing 2000 and two columns empty, the share is
    // 4000; at a price of 150 that makes 26 units. With no empty column or a zero price the count
    // stays 0 and becomes 1 below, as does the negative share of an army already over the limit.
    if (empty > 0 && price != 0) {
        const int64_t share = saturatedDifference(costLimit_, sum) / empty;
        // The least number over -1 is the one quotient that leaves the type.
        count = price == -1 ? saturatedProduct(share, -1) : share / price;
    }
    if (count < 1) {
        return 1;
    }
    return static_cast<int>(std::min<int64_t>(capByType(count), row.getCountAvailable()));
}

// The same type may stand in several columns, so the maximum per army is tested against this sum
// and not against one column.
int ArmyAttackView::getUsedCount(int64_t unitTypeId) const {
    int used = 0;
    for (const auto& column : attackColumns_) {
        if (column->getArmyCellInfo() && column->getUnitTypeID() == unitTypeId) {
            used += column->getCount();
        }
    }
    return used;
}

// Tests both maximums over all filled columns. With 100 allowed in an army, columns of 60 and 50
// of one type are each within reach but add up to 110, and sending is blocked.
void ArmyAttackView::checkUnitRestiction() {
    bool blocked = false;
    for (const auto& column : attackColumns_) {
        const pb::unit::UnitType* type =
            column->getArmyCellInfo() ? &column->getArmyCellInfo()->getUnitType() : nullptr;
        if (!type) {
            continue;
        }
        if (capped(type->maxcountincolumn()) && column->getCount() > type->maxcountincolumn()) {
            blocked = true;
            break;
        }
        if (capped(type->maxcountinarmy()) && getUsedCount(type->id()) > type->maxcountinarmy()) {
            blocked = true;
        }
    }
    // The button is released only from sendBlocked, so modes such as repeatArmy survive a check
    // that finds nothing wrong.
    if (blocked) {
        if (buttonMode_ != sendBlocked) {
            setButtonMode(sendBlocked);
        }
    } else if (buttonMode_ == sendBlocked) {
        // Back within every maximum: the send button returns, still under the cost test.
        setButtonMode(sendArmy);
        applyCostTest();
    }
}

// Replaces the one stored army, which checkLastArmy and loadArmy read back; positions are kept, so
// units return to the columns they stood in.
void ArmyAttackView::saveArmy(const mclient::Army& army) {
    pb::client::Data& data = Client::sharedInstance()->getClientData();
    *data.mutable_lastarmy() = army.createProtoPositions();
    Client::sharedInstance()->saveClientData();
}

void ArmyAttackView::checkLastArmy() {
    setButtonMode(Client::sharedInstance()->getClientData().has_lastarmy() ? repeatArmy : repeatNone);
}

void ArmyAttackView::onRepeatButtonPress() {
    loadArmy();
}

// Restores the stored army whole or not at all. Columns are emptied first and then filled from the
// rows, and if a row holds too few units everything is taken out again with a message.
void ArmyAttackView::loadArmy() {
    const pb::client::Data& data = Client::sharedInstance()->getClientData();
    if (!data.has_lastarmy()) {
        setButtonMode(repeatNone);
        return;
    }
    const engine::Ref<mclient::Army> stored = mclient::Army::create(data.lastarmy());
    for (auto& column : attackColumns_) {
        column->empty();
    }
    // short_ marks a row with fewer units than stored, filled marks at least one unit placed, and
    // away marks a stored unit without any row.
    bool short_ = false;
    bool filled = false;
    bool away = false;
    for (int index = 0; index < kColumns; ++index) {
        const mclient::Column* column = stored->getColumn(index);
        if (!column) {
            continue;
        }
        for (const mclient::Unit* unit : column->getUnits()) {
            ArmyCellInfo* row = tableLayer_->getCellById(unit->getTypeID());
            if (!row || !row->isAllowed()) {
                away = away || (!row && unit->getCount() > 0);
                continue;
            }
            // Read before setUnit, so the test for a shortage below compares the stored count with
            // what the row offered before this column took its share.
            const int64_t available = row->getCountAvailable();
            const int64_t count = std::min<int64_t>(unit->getCount(), available);
            if (count > 0) {
                ArmyViewColumnCell2& target = *attackColumns_[static_cast<size_t>(index)];
                target.setUnit(*row, static_cast<int>(count), -1, false);
                target.setEnemyUnit(enemyColumns_[static_cast<size_t>(index)]->getUnitTypeID());
                onColumnPriceChanged();
                filled = true;
            }
            // Leaves only the units of this column; later columns are still filled, and the
            // cleanup after the loop empties them all.
            if (available < unit->getCount()) {
                short_ = true;
                break;
            }
        }
    }
    // Mends a repeat that found every stored troop away from home (in the garrison or on a march) and only greyed its
    // button: it is short of them all, and says so.
    short_ = short_ || (!filled && away);
    if (short_) {
        for (auto& column : attackColumns_) {
            column->empty();
        }
        onColumnPriceChanged();
        selectColumn(*attackColumns_[kSecondColumn]);
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kAttentionTitle), locString(kUnitsMissingText));
        setButtonMode(repeatNone);
        return;
    }
    if (selectedColumn_) {
        selectColumn(*selectedColumn_);
    }
    // An army whose units are all barred against this target is neither short nor away, so it ends
    // here with repeatNone and no message.
    setButtonMode(filled ? sendArmy : repeatNone);
    onColumnPriceChanged();
}
