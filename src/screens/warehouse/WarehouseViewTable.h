#pragma once

#include <vector>

#include "static.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

class AnimationLayer;
class MultiColumnTableView;

namespace engine {
class Button;
class Label;
}  // namespace engine

/// One stored building: its picture, name and level, and how many of its type stand in the city.
class WarehouseViewTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    /// `priority` is the table's touch priority, counted from the very first; the info button is asked before it.
    static WarehouseViewTableCell* LOAD(int priority);

    void setBuilding(const go::Building& building);
    const go::Building& getBuilding() const { return building_; }
    /// A type at its maximum is greyed.
    void setItemTypeCount(int count, int maximum);

private:
    void bind(engine::Binder& layout) override;
    /// `tiles` is the footprint; with a width of 0 the picture is fitted into its layer.
    void setBuildingPicture(int64_t typeId, int level, engine::Size tiles);
    void onInfoButtonPress();

    engine::Label* labelTitle_ = nullptr;
    engine::Layer* layerPicture_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Button* cellButton_ = nullptr;
    engine::Label* labelCount_ = nullptr;
    engine::Button* buttonInfo_ = nullptr;
    AnimationLayer* picture_ = nullptr;
    go::Building building_;
};

/// A cell that is nothing but a layer, for a layout to fill.
class WarehouseLineCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static WarehouseLineCell* LOAD();

    engine::Layer* getCellLayer() const { return cellLayer_; }

private:
    void bind(engine::Binder& layout) override { layout.member("cellLayer", cellLayer_); }

    engine::Layer* cellLayer_ = nullptr;
};

/// The stored buildings, three to a row.
class WarehouseViewTable : public engine::Layer, public engine::TableDataSource, public engine::TableDelegate {
public:
    bool init() override { return true; }
    using CellHandler = engine::Delegate<WarehouseViewTableCell*>;

    /// Counted from the very first touch priority.
    static constexpr int kTouchPriority = 90;

    void setCellHandler(CellHandler handler) { cellHandler_ = std::move(handler); }

    /// The new cell comes first. This and `clearTable` show with the next `updateTable`.
    void addCell(WarehouseViewTableCell* cell) { cells_.emplace(cells_.begin(), cell); }
    void clearTable() { cells_.clear(); }
    void removeCell(WarehouseViewTableCell* cell);
    const std::vector<engine::Ref<WarehouseViewTableCell>>& getCellArray() const { return cells_; }
    void updateTable();

    size_t numberOfCellsInTableView(engine::TableView*) override { return cells_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

private:
    void reload(float scrollBy);

    std::vector<engine::Ref<WarehouseViewTableCell>> cells_;
    MultiColumnTableView* table_ = nullptr;
    CellHandler cellHandler_;
};
