/*
 * Fills one unit row: load builds it from the layout, bind attaches its parts, and setUnit
 * supplies both the picture and the sort key, so it has to run before getOrder is used for
 * sorting.
 */
#include "screens/army/centre/ArmyInfo.h"

#include "unit.pb.h"

#include "engine/text/Label.h"
#include "logic/rules/StaticData.h"
#include "screens/army/PostViewLetterCellFightTable.h"
#include "screens/army/PostViewUnitCell.h"
#include "ui/layout/LayoutHelper.h"

ArmyInfo* ArmyInfo::load() {
    return loadLayout<ArmyInfo>("ArmyCenterInfoCell");
}

void ArmyInfo::bind(engine::Binder& layout) {
    layout.member("layerUnit", layerUnit_);
    layout.member("labelReserve", labelReserve_);
    layout.member("labelDefence", labelDefence_);
    layout.member("labelAttack", labelAttack_);
    layout.member("labelHire", labelHire_);
}

void ArmyInfo::setUnit(const pb::unit::Unit& unit) {
    PostViewUnitCell* cell = PostViewUnitCell::Load();
    cell->setUnit(unit);
    cell->setLabelCount(-1);
    cell->setLabelLevel(-1, 0);
    cell->setPlace(-1);
    layerUnit_->addCell(cell);
    layerUnit_->updateTable();
    if (engine::TableView* table = layerUnit_->getTableView()) {
        // The picture sits in a table of its own, which would otherwise react to touches inside
        // the row.
        table->setTouchEnabled(false);
    }
    // A unit type missing from the static data leaves order_ as it was, which is 0 on a new row.
    if (const pb::unit::UnitType* type = StaticData::find(StaticData::current().getUnitTypes(), unit.unittypeid())) {
        order_ = type->sorter();
    }
}

void ArmyInfo::setReserveCount(int count) {
    labelReserve_->setText(std::to_string(count));
}

void ArmyInfo::setDefenceCount(int count) {
    labelDefence_->setText(std::to_string(count));
}

void ArmyInfo::setAttackCount(int count) {
    labelAttack_->setText(std::to_string(count));
}

void ArmyInfo::setHireCount(int count) {
    labelHire_->setText(std::to_string(count));
}
