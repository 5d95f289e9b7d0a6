/*
 * Shows a list of cell managers as a table that is its own data source and delegate. The engine
 * asks it for sizes, counts and cells; a cell is reused or loaded from its layout, then bound to
 * the manager at its index. A touch travels back as that index to the observers.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logic/core/Logger.h"
#include "logic/core/ObservableSubject.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/MultiColumnTableView.h"

class ManageableTableObserver {
public:
    virtual ~ManageableTableObserver() = default;

    // `index` is a position in the managers that the table holds at the time of the touch.
    virtual void selectCell(int index) = 0;
};

/// A table with one `Cell` for each cell manager. `Cell` is a `TableCell` and a `ManageableView<CellManager>`, and
/// names its layout in a static `kLayout`.
template <class Cell, class CellManager>
class ManageableTable : public MultiColumnTableView,
                        public engine::TableDataSource,
                        public engine::TableDelegate,
                        public ObservableSubject<ManageableTableObserver> {
public:
    static ManageableTable* create(engine::Size viewSize) { return engine::create<ManageableTable>(viewSize); }

    explicit ManageableTable(engine::Size viewSize) : MultiColumnTableView(viewSize) {
        setDataSource(this);
        setDelegate(this);
    }

    /// Call `reloadData` next.
    void setCellManagers(std::vector<std::shared_ptr<CellManager>> managers) { managers_ = std::move(managers); }

    /// The size of the cell's layout, measured once.
    static engine::Size getCellSize() {
        // Kept once for each pair of template arguments and shared by their tables. A layout that
        // fails to load leaves the size at zero for good, since the measurement is not repeated.
        static const engine::Size size = [] {
            const Cell* cell = loadLayout<Cell>(Cell::kLayout);
            return cell ? cell->contentSize() : engine::Size();
        }();
        return size;
    }

    engine::Size cellSizeForTable(engine::TableView*) override { return getCellSize(); }
    size_t numberOfCellsInTableView(engine::TableView*) override { return managers_.size(); }

    engine::TableCell* tableCellAtIndex(engine::TableView*, size_t index) override {
        if (index >= managers_.size()) {
            return nullptr;
        }
        // A cell that scrolled out is taken first; the layout is loaded only when there is none to
        // reuse.
        Cell* cell = dequeueCell<Cell>();
        if (!cell) {
            cell = loadLayout<Cell>(Cell::kLayout);
            if (!cell) {
                return nullptr;
            }
            cell->setPosition({});
            cell->setAnchor({});
        }
        // Runs for reused cells too: `setManager` withdraws the manager of the former row, then
        // refreshes, shows and activates the new one.
        cell->setManager(managers_[index]);
        cell->setIndex(index);
        return cell;
    }

    void tableCellTouched(engine::TableView*, engine::TableCell* cell) override {
        // The managers may have been replaced by a shorter list since the cell got its index.
        if (cell->index() >= managers_.size()) {
            LOG_ERROR("Touched cell index %u is out of range stored managers vector",
                      static_cast<unsigned>(cell->index()));
            return;
        }
        notifyObservers(&ManageableTableObserver::selectCell, static_cast<int>(cell->index()));
    }

private:
    std::vector<std::shared_ptr<CellManager>> managers_;
};
