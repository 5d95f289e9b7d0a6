#pragma once

#include <cstdint>
#include <vector>

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class KnoweledgeTableCell;
class MultiColumnTableView;
class WindowHelpView;

namespace engine {
class Label;
}

/// The academy's research rows in one scrolling column, by their sorter from the top, with the window's quick help.
class KnoweledgeView : public engine::Layer,
                       public engine::LayoutOwner,
                       public engine::TableDataSource,
                       public engine::TableDelegate {
public:
    bool init() override { return true; }
    static constexpr int kTableTouchPriority = -2147483558;

    ~KnoweledgeView() override;

    /// Before the first row of a smaller sorter: the rows are kept in descending order, and the table fills from
    /// the bottom, so the smallest sorter stands on top.
    void addCell(KnoweledgeTableCell* cell);
    KnoweledgeTableCell* getCellById(int64_t knowledgeId) const;
    /// Creates the table the first time that there are rows; it never reloads it.
    void updateTable();
    void clearTable();
    MultiColumnTableView* getTableView() const;
    void setTableView(MultiColumnTableView* table);
    const std::vector<engine::Ref<KnoweledgeTableCell>>& getCells() const { return cells_; }
    /// Where the row stands in the table's container, whether the table has built it yet or not.
    float getCellY(const KnoweledgeTableCell& cell);

    void showWindowHelp();

    size_t numberOfCellsInTableView(engine::TableView*) override { return cells_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonHelpClosePress();
    /// Cuts the quick help's holes over the parts of the row on top of the list, wherever it stands, and sets the
    /// notes under it.
    void placeHelpOverTopRow();

    std::vector<engine::Ref<KnoweledgeTableCell>> cells_;
    engine::Ref<MultiColumnTableView> table_;
    engine::Layer* tableLayer_ = nullptr;
    WindowHelpView* layerFastHelp_ = nullptr;
};
