#pragma once

#include <cstdint>
#include <vector>

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"

class ClanSummaryTableCell;

/// The requests and members of a clan summary, one row object per player, kept until `clearTable`.
class ClanSummaryTable : public engine::Layer, public engine::TableDataSource, public engine::TableDelegate {
public:
    bool init() override { return true; }

    /// Rows added one after another read from the top in that order.
    void addCell(ClanSummaryTableCell* cell);
    const std::vector<engine::Ref<ClanSummaryTableCell>>& getCellArray() const { return rows_; }
    ClanSummaryTableCell* getCellById(int64_t userId) const;
    void clearTable() { rows_.clear(); }
    /// Shows the rows, keeping the scroll position where it still fits.
    void updateTable();
    /// Brings the player's own row into view, or the top without one.
    void scrollToMe();
    engine::TableView* getTableView() const { return table_; }

    size_t numberOfCellsInTableView(engine::TableView*) override { return rows_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView*, size_t index) override;
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    std::vector<engine::Ref<ClanSummaryTableCell>> rows_;
    engine::TableView* table_ = nullptr;
};
