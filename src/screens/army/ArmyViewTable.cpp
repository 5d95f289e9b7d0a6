/*
 * Feeds a horizontal table with one cell per unit model and passes touches on to the window. The
 * models live in models_ and the cells only point at them, so the table's cell count, its cells
 * and the tutorial's lookups all go by the same index. The first updateTable builds the table and
 * later ones reload it, which is needed after the models change. The enemy type and the tap switch
 * are kept here and given to each cell as it is filled.
 */
#include "screens/army/ArmyViewTable.h"

#include <algorithm>

#include "unit.pb.h"

#include "logic/core/Logger.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/platform/SoundMgr.h"
#include "screens/army/ArmyViewTableCell.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"

namespace {

constexpr engine::Size kCellSize{63, 67.5f};

}  // namespace

ArmyViewTable::ArmyViewTable() {
    // The tutorial stream outlives this layer, so the destructor has to disconnect the same
    // method, or the signal would call a destroyed object.
    TutorialStream::getInstance()->nodeSignal.connect(this, &ArmyViewTable::getArmyCellInfo);
}

ArmyViewTable::~ArmyViewTable() {
    TutorialStream::getInstance()->nodeSignal.disconnect(this, &ArmyViewTable::getArmyCellInfo);
    if (tableView_) {
        // Someone else may still hold the table view, so it must not keep pointers to this layer.
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    clearTable();
}

ArmyCellInfo* ArmyViewTable::addCell(const pb::unit::UnitType& type, long count, bool allowed, cm::Resource resource,
                                     long price) {
    return &models_.emplace_back(type, static_cast<int32_t>(count), allowed, resource, price);
}

void ArmyViewTable::clearTable() {
    // Pointers from addCell and getCellById are dead after this, and the table needs an
    // updateTable to match the new count.
    models_.clear();
}

ArmyCellInfo* ArmyViewTable::getCellById(int64_t typeId) {
    auto found = std::find_if(models_.begin(), models_.end(),
                              [typeId](const ArmyCellInfo& model) { return model.getUnitType().id() == typeId; });
    return found != models_.end() ? &*found : nullptr;
}

void ArmyViewTable::sortUnits(std::vector<const pb::unit::UnitType*>& types) {
    // The sort is not stable, so types with an equal sorter may come out in either order.
    std::sort(types.begin(), types.end(), [](const auto* a, const auto* b) { return a->sorter() < b->sorter(); });
}

void ArmyViewTable::setEnemyUnit(int64_t typeId) {
    // An unchanged enemy costs no reload. A new one may build the table here, if updateTable has
    // not run yet.
    if (typeId != enemyUnit_) {
        enemyUnit_ = typeId;
        updateTable();
    }
}

engine::TableView* ArmyViewTable::getTableView() const {
    return tableView_;
}

void ArmyViewTable::updateTable() {
    if (!tableView_) {
        // The view takes the layer's size at this moment, so the layer must have its final size
        // before the first update.
        tableView_ = MultiColumnTableView::create(this, contentSize());
        tableView_->setDirection(engine::ScrollDirection::Horizontal);
        tableView_->setColCount(1);
        tableView_->setPosition({0, 0});
        tableView_->setAnchor({0, 0});
        tableView_->setDelegate(this);
        addChild(tableView_);
        // Touch is off while the mode and priority are set, and comes back on with both in place.
        tableView_->setTouchEnabled(false);
        tableView_->setTouchMode(engine::TouchMode::OneByOne);
        tableView_->setTouchPriority(kTablePriority);
        tableView_->setTouchEnabled(true);
        return;
    }
    tableView_->reloadDataKeepingOffset();
}

void ArmyViewTable::setCell(engine::TableCell* cell, ArmyCellInfo& model) {
    if (auto* armyCell = dynamic_cast<ArmyViewTableCell*>(cell)) {
        // Goes first, because the mark that setEnemyType shows compares the unit id that this call
        // stores in the cell.
        armyCell->initWithArmyInfo(model);
        armyCell->setEnemyType(enemyUnit_);
        armyCell->setAddEnabled(cellsTakeTaps_);
    }
}

void ArmyViewTable::setCellsTakeTaps(bool take) {
    // Remembered for cells that are filled later; the loop reaches those that exist now. An index
    // without a cell yields null, which the cast passes on and the test skips.
    cellsTakeTaps_ = take;
    for (size_t index = 0; tableView_ && index < models_.size(); ++index) {
        if (auto* cell = dynamic_cast<ArmyViewTableCell*>(tableView_->cellAtIndex(index))) {
            cell->setAddEnabled(take);
        }
    }
}

size_t ArmyViewTable::numberOfCellsInTableView(engine::TableView*) {
    return models_.size();
}

engine::TableCell* ArmyViewTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (index >= models_.size()) {
        LOG_FATAL("ArmyViewTable::tableCellAtIndex %zu / %zu", index, models_.size());
        return nullptr;
    }
    // A reused cell may still show another unit; setCell below ties it to the model of this index.
    ArmyViewTableCell* cell = table->dequeueCell<ArmyViewTableCell>();
    if (!cell) {
        cell = ArmyViewTableCell::Load();
    }
    setCell(cell, models_[index]);
    return cell;
}

engine::Size ArmyViewTable::tableCellSizeForIndex(engine::TableView*, size_t) {
    return {scaled(kCellSize.width), scaled(kCellSize.height)};
}

engine::Size ArmyViewTable::cellSizeForTable(engine::TableView* table) {
    return tableCellSizeForIndex(table, 0);
}

void ArmyViewTable::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    auto* armyCell = dynamic_cast<ArmyViewTableCell*>(cell);
    if (addHandler_ && armyCell && cellsTakeTaps_) {
        addHandler_(armyCell);
        SoundMgr::sharedInstance()->playEffect(Sounds::AttackSlot);
    }
}

void ArmyViewTable::getArmyCellInfo(TutorialNodeFilter filter, engine::Ref<engine::Node>& out) {
    // out is left alone when the request is for another node, the table is not built or no model
    // has the id, so that an answer from another listener survives.
    if (filter.name != TutorialGetNodeName::ARMY_TABLE_UNIT_CELL || !tableView_) {
        return;
    }
    for (size_t index = 0; index < models_.size(); ++index) {
        if (models_[index].getUnitType().id() == filter.id) {
            out = tableView_->cellAtIndex(index);
            return;
        }
    }
}
