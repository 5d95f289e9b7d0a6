#pragma once

#include <string>
#include <vector>

#include "ui/widget/description/BaseDescriptionTableCell.h"

/// A scrolling list of description rows, as large as the layer. The row added first is the lowest.
class BaseDescriptionTable : public engine::Layer, public engine::TableDataSource {
public:
    bool init() override { return true; }

    /// Rows are built at once, and shown by the next `updateTable`.
    void addCellModel(BaseDescriptionModel* model);
    void addCellModel(const std::string& header, const std::string& message, const std::string& icon);
    void clearTable() { rows_.clear(); }
    void updateTable();
    /// Made by the first `updateTable` that has rows.
    engine::TableView* getTableView() const { return table_; }

    void turnOn() { setActive(true); }
    void turnOff() { setActive(false); }

    size_t numberOfCellsInTableView(engine::TableView*) override { return rows_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView*, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override { return tableCellSizeForIndex(table, 0); }
    engine::Size tableCellSizeForIndex(engine::TableView*, size_t index) override;

private:
    struct Row {
        engine::Ref<BaseDescriptionModel> model;
        engine::Ref<BaseDescriptionTableCell> cell;
    };

    void setActive(bool active);

    engine::TableView* table_ = nullptr;
    std::vector<Row> rows_;
};
