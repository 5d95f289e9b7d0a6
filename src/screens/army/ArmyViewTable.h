#pragma once

#include <cstdint>
#include <deque>

#include "common.pb.h"

#include "engine/base/Delegate.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "logic/model/army/ArmyCellInfo.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"

class ArmyViewTableCell;
class MultiColumnTableView;

/// The horizontal strip of the unit types that an army editor offers. It owns their models, one per type, and shows
/// each in an `ArmyViewTableCell`; a touched cell goes to the window's add handler.
///
/// The window empties the table, adds every model and only then lets the table build its cells.
class ArmyViewTable : public engine::Layer, public engine::TableDataSource, public engine::TableDelegate {
public:
    static constexpr int kTablePriority = std::numeric_limits<int>::min() + 90;
    static constexpr int64_t kNoEnemy = -1;

    ArmyViewTable();
    ~ArmyViewTable() override;

    bool init() override { return true; }

    /// The address stays valid until `clearTable`.
    ArmyCellInfo* addCell(const pb::unit::UnitType& type, long count, bool allowed, cm::Resource resource, long price);
    void clearTable();
    ArmyCellInfo* getCellById(int64_t typeId);
    const std::deque<ArmyCellInfo>& getCellsInfos() const { return models_; }
    /// Sorts by `sorter` alone.
    static void sortUnits(std::vector<const pb::unit::UnitType*>& types);

    /// Gets the touched cell.
    void setAddHandler(engine::Delegate<ArmyViewTableCell*> handler) { addHandler_ = std::move(handler); }
    const engine::Delegate<ArmyViewTableCell*>& getAddHandler() const { return addHandler_; }
    /// While not, a touched cell goes nowhere and makes no sound, as its troop would go into no column.
    void setCellsTakeTaps(bool take);

    void setEnemyUnit(int64_t typeId);
    int64_t getEnemyUnit() const { return enemyUnit_; }
    void updateTable();
    void setCell(engine::TableCell* cell, ArmyCellInfo& model);
    engine::TableView* getTableView() const;

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

private:
    void getArmyCellInfo(TutorialNodeFilter filter, engine::Ref<engine::Node>& out);

    engine::Ref<MultiColumnTableView> tableView_;
    engine::Delegate<ArmyViewTableCell*> addHandler_;
    // A deque keeps the addresses of the models as more are added.
    std::deque<ArmyCellInfo> models_;
    int64_t enemyUnit_ = kNoEnemy;
    bool cellsTakeTaps_ = true;
};
