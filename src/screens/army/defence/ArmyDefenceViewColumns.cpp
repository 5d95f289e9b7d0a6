#include <algorithm>
#include <map>

#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Technology.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/attack/ArmyViewColumnCell2.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/control/PlusMinusBar.h"

namespace {

constexpr TextId kAttentionTitle{1694298};      // "Attention"
constexpr TextId kNotAllowedText{42037509};     // "These troops cannot defend here."
constexpr TextId kAllPlacedText{44180006};      // "All of these troops stand in the columns already."
constexpr TextId kChooseColumnText{44180007};   // "Every column holds troops: tap one to change it."
constexpr TextId kOverLimitText{42037500};      // "The garrison costs more than its limit."
constexpr TextId kColumnMaximumText{10101706};  // "Too many of these troops in one column."
constexpr TextId kArmyMaximumText{10101703};    // "Too many of these troops in the garrison."
constexpr int kDefenceUnitListKey = 242;
constexpr int64_t kPikeman = 4993;  // the troop that the first lesson puts into a column
constexpr float kSliderSeconds = 1.0f / 60;
constexpr engine::Color kOverLimitColour{255, 0, 0};

bool capped(int32_t limit) {
    return limit != -1 && limit > 0;
}

std::vector<int64_t> defenceUnitList() {
    std::vector<int64_t> ids;
    const StaticData& data = StaticData::current();
    if (const int64_t listId = data.getGlobalIntByKey(kDefenceUnitListKey); listId != 0) {
        if (const auto* list = StaticData::find(data.getUnitListMap(), listId)) {
            for (const auto& entry : list->units()) {
                ids.push_back(entry.unittypeid());
            }
        }
    }
    return ids;
}

}  // namespace

void ArmyDefenceView::loadUnits() {
    for (const ArmyCellInfo& model : tableLayer_->getCellsInfos()) {
        const_cast<ArmyCellInfo&>(model).delDelegate(this);
    }
    tableLayer_->clearTable();
    const std::vector<int64_t> listed = defenceUnitList();
    std::vector<const pb::unit::UnitType*> first;
    std::vector<const pb::unit::UnitType*> others;
    for (const auto& [id, type] : StaticData::current().getUnitTypes()) {
        (std::find(listed.begin(), listed.end(), id) != listed.end() ? first : others).push_back(&type);
    }
    ArmyViewTable::sortUnits(first);
    ArmyViewTable::sortUnits(others);
    first.insert(first.end(), others.begin(), others.end());

    // The garrison's own units come on top of the city's free ones.
    // Bounded: counts from the server whose sum leaves a count's type would make the row's count undefined.
    std::map<int64_t, int64_t> garrisoned;
    if (defenceArmy_) {
        for (int index = 0; index < kColumns; ++index) {
            if (const mclient::Column* column = defenceArmy_->getColumn(index)) {
                for (const mclient::Unit* unit : column->getUnits()) {
                    garrisoned[unit->getTypeID()] = saturatedSum(garrisoned[unit->getTypeID()], unit->getCount());
                }
            }
        }
    }
    const Country& country = *Client::sharedInstance()->getCountry();
    const City& city = *Client::sharedInstance()->getCurCity();
    for (const pb::unit::UnitType* type : first) {
        const mclient::Unit* stack = city.UnitByID(type->id());
        mclient::Technology* technology = country.TechByID(type->technologyid());
        if (!stack || !technology || tableLayer_->getCellById(type->id())) {
            continue;
        }
        const auto held = garrisoned.find(type->id());
        if (stack->getCount() == 0 && held == garrisoned.end()) {
            continue;
        }
        const bool allowed = listed.empty() || std::find(listed.begin(), listed.end(), type->id()) != listed.end();
        // Bounded: a price from the static data outside the type's range would make the price undefined.
        const auto price = truncatedTo<int64_t>(technology->getStat(pb::statvalue::DEFENCE_PRICE_PER_HOUR_1000));
        const auto count =
            clampedTo<int32_t>(saturatedSum(stack->getCount(), held != garrisoned.end() ? held->second : 0));
        tableLayer_->addCell(*type, count, allowed, cm::ORE, price)->addDelegate(this);
    }
    tableLayer_->setAddHandler({this, &ArmyDefenceView::cellAddPress});
    onCountAvailableChange(0);
}

void ArmyDefenceView::selectColumn(ArmyViewColumnCell2& column) {
    chooseColumn(column);
    checkUnitRestiction();
    onColumnPriceChanged();
}

void ArmyDefenceView::followSlider() {
    unschelduleSlider();
    schedule(&ArmyDefenceView::pollSlider, kSliderSeconds);
}

void ArmyDefenceView::pollSlider(float) {
    slideValueChanged(0);
}

void ArmyDefenceView::slideValueChanged(float) {
    if (!selectedColumn_ || !selectedColumn_->getArmyCellInfo()) {
        return;
    }
    // Bounded: the float of the most troops that a count holds lies past it, where a plain cast is undefined.
    const int count = truncatedTo<int>(countSlider_->getValue());
    if (count != selectedColumn_->getCount()) {
        selectedColumn_->setCount(count);
        markChanged();
    }
    checkUnitRestiction();
    onColumnPriceChanged();
}

void ArmyDefenceView::unschelduleSlider() {
    unschedule(&ArmyDefenceView::pollSlider);
}

void ArmyDefenceView::cellAddPress(ArmyViewTableCell* cell) {
    if (!cell) {
        return;
    }
    if (cell->isGray()) {
        // Mends a greyed troop already placed in the columns that was told it cannot defend here: it is told so.
        const ArmyCellInfo* row = cell->getArmyInfo();
        const bool placed = row && row->isAllowed() && row->getCount() > 0;
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kAttentionTitle),
                                locString(placed ? kAllPlacedText : kNotAllowedText));
        return;
    }
    if (!acceptUnitPresses_ || !selectedColumn_) {
        // Mends a tap on a troop with no column chosen (Done left it) that did nothing: the troop goes to the first
        // empty column, or the player learns how to choose one.
        const auto empty = std::ranges::find_if(defenceColumns_, [](const auto& column) { return column->isEmpty(); });
        if (empty == defenceColumns_.end()) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kAttentionTitle), locString(kChooseColumnText));
            return;
        }
        selectColumn(**empty);
    }
    addCellToOpenColumn(cell);
}

void ArmyDefenceView::addCellToOpenColumn(ArmyViewTableCell* cell) {
    if (selectedColumn_ && cell->getArmyInfo()) {
        ArmyCellInfo& row = *cell->getArmyInfo();
        ArmyViewColumnCell2& filled = *selectedColumn_;
        const int index = columnIndex(filled);
        filled.setUnit(row, getCount(index, row), -1, false);
        selectColumn(nextEmptyColumn(filled));
        onColumnPriceChanged();
        if (filled.getUnitTypeID() == kPikeman) {
            TutorialStream::post(TutorialEvent::create(TutorialEventType::DEFENCE_UNIT_PLACED));
        }
    }
    markChanged();
    checkUnitRestiction();
}

int ArmyDefenceView::getCount(int, const ArmyCellInfo& row) const {
    // Bounded: prices and a limit from the server whose products, sums or truncation leave the type would make the
    // count undefined; a price cut to 32 bits would make it wrong.
    int64_t sum = 0;
    int empty = 0;
    for (const auto& column : defenceColumns_) {
        if (const ArmyCellInfo* held = column->getArmyCellInfo()) {
            sum = saturatedSum(sum, saturatedProduct(column->getCount(), held->getPrice()));
        } else {
            ++empty;
        }
    }
    const auto price = truncatedTo<int64_t>(static_cast<double>(row.getPrice()) * kOrderHours / 24.0);
    int64_t count = 1;
    if (price != 0 && empty != 0 && costLimit_ != sum) {
        const int64_t share = saturatedDifference(costLimit_, sum) / empty;
        // The least number over -1 is the one quotient that leaves the type.
        count = std::max<int64_t>(price == -1 ? saturatedProduct(share, -1) : share / price, 1);
    }
    const pb::unit::UnitType& type = row.getUnitType();
    if (capped(type.maxcountincolumn())) {
        count = std::min<int64_t>(count, type.maxcountincolumn());
    }
    if (capped(type.maxcountinarmy())) {
        count = std::min<int64_t>(count, type.maxcountinarmy());
    }
    return static_cast<int>(std::min<int64_t>(count, row.getCountAvailable()));
}

int ArmyDefenceView::getUsedCount(int64_t unitTypeId) const {
    // Bounded: the columns of a garrison from the server can together hold more than a count does.
    int64_t used = 0;
    for (const auto& column : defenceColumns_) {
        if (column->getArmyCellInfo() && column->getUnitTypeID() == unitTypeId) {
            used = saturatedSum(used, column->getCount());
        }
    }
    return clampedTo<int>(used);
}

void ArmyDefenceView::onColumnPriceChanged() {
    std::map<int64_t, int64_t> prices;
    for (const auto& column : defenceColumns_) {
        if (const ArmyCellInfo* row = column->getArmyCellInfo()) {
            prices.emplace(column->getUnitTypeID(), row->getPrice());
        }
    }
    int64_t sum = 0;
    for (const auto& [unitTypeId, price] : prices) {
        const int used = getUsedCount(unitTypeId);
        if (used >= 1) {
            // Bounded: prices from the server whose products or sum leave the type would make the price undefined.
            sum = saturatedSum(sum, std::max<int64_t>(saturatedProduct(price, used), 1));
        }
        if (ArmyCellInfo* row = tableLayer_->getCellById(unitTypeId)) {
            row->setCountAvailable(int64_t{row->getCount()} - used);
        }
    }
    // Bounded: the double of the most that the sum holds lies past it, where a plain cast is undefined.
    garrisonPrice_ = truncatedTo<int64_t>(static_cast<double>(sum) * kOrderHours / 24.0);
    markChanged();
    calculateMoney();
}

void ArmyDefenceView::calculateMoney() {
    if (!Client::sharedInstance()->getCurCity()->getHall()) {
        return;
    }
    const int64_t limit = costLimit_ > 0 ? costLimit_ : std::numeric_limits<int32_t>::max();
    const bool over = limit < garrisonPrice_;
    priceLabel_->setColor(over ? kOverLimitColour : normalPriceColour_);
    GraphicUtils::setEnableButton(actionButton_, !over);
    restrictionLabel_->setVisible(over);
    if (over) {
        restrictionLabel_->setText(locString(kOverLimitText));
    }
    checkUnitRestiction();
}

void ArmyDefenceView::checkUnitRestiction() {
    bool armyExceeded = false;
    for (const auto& column : defenceColumns_) {
        const ArmyCellInfo* row = column->getArmyCellInfo();
        if (!row) {
            continue;
        }
        const pb::unit::UnitType& type = row->getUnitType();
        if (capped(type.maxcountincolumn()) && column->getCount() > type.maxcountincolumn()) {
            GraphicUtils::setEnableButton(actionButton_, false);
            restrictionLabel_->setVisible(true);
            restrictionLabel_->setText(locString(kColumnMaximumText));
            return;
        }
        if (capped(type.maxcountinarmy()) && getUsedCount(type.id()) > type.maxcountinarmy()) {
            armyExceeded = true;
        }
    }
    if (armyExceeded) {
        GraphicUtils::setEnableButton(actionButton_, false);
        restrictionLabel_->setVisible(true);
        restrictionLabel_->setText(locString(kArmyMaximumText));
    }
}
