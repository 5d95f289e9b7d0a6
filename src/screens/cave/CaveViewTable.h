#pragma once

#include <vector>

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

/// One row of a cave's room table: up to three room cells side by side in its room layer.
class CaveViewTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static CaveViewTableCell* Load();

    engine::Layer* getRoomLayer() const { return roomLayer_; }

private:
    void bind(engine::Binder& layout) override { layout.member("roomLayer", roomLayer_); }

    engine::Layer* roomLayer_ = nullptr;
};

/// The rows of a cave's rooms, the first added at the top. Its scroll position survives a reload.
class CaveViewTable : public engine::Layer, public engine::LayoutOwner, public engine::TableDataSource {
public:
    bool init() override { return true; }
    /// The size of a row until there is one: its layout gives the size.
    static constexpr float kCellWidth = 890;
    static constexpr float kCellHeight = 205;

    ~CaveViewTable() override;

    void addCell(CaveViewTableCell* row);
    void clearTable() { rows_.clear(); }
    void updateTable();
    const std::vector<engine::Ref<CaveViewTableCell>>& getCellArray() const { return rows_; }
    engine::TableView* getTableView() const { return table_; }

    size_t numberOfCellsInTableView(engine::TableView*) override { return rows_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView*, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override;

private:
    void bind(engine::Binder&) override {}

    std::vector<engine::Ref<CaveViewTableCell>> rows_;
    engine::Ref<engine::TableView> table_;
};
