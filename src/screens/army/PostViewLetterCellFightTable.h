#pragma once

#include <cstdint>
#include <vector>

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class PostViewUnitCell;

/// A scrolling row of unit tiles that other screens fill. A press on a tile describes its unit.
class PostViewLetterCellFightTable : public engine::Layer,
                                     public engine::LayoutOwner,
                                     public engine::TableDataSource,
                                     public engine::TableDelegate {
public:
    static constexpr int kTablePriority = std::numeric_limits<int>::min() + 89;

    ~PostViewLetterCellFightTable() override;

    bool init() override { return true; }

    void addCell(PostViewUnitCell* cell);
    /// Makes the table the first time, and reloads it after.
    void updateTable();
    /// Hides the table and drops every tile; the caller shows it again.
    void clearTable();
    PostViewUnitCell* getCellById(int64_t id) const;
    size_t getCellCount() const { return cells_.size(); }
    engine::TableView* getTableView() const { return tableView_; }

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;
    void cellTouched(engine::Object* sender);

private:
    engine::Ref<engine::TableView> tableView_;
    std::vector<engine::Ref<PostViewUnitCell>> cells_;
};
