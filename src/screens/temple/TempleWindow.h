/*
 * Declares the temple window, its factory and the two tables inside it. The tables are not nodes:
 * each owns no more than a reference to a table view placed on a layer of the window, and feeds
 * that view as its private data source. Window and tables share one data object and one
 * controller, given to the window and passed down by it. Cell counts and contents are read from
 * that object on demand, so a change shows only after the signal that reloads the table.
 */
#pragma once

#include <memory>

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/temple/TempleWindowController.h"
#include "screens/temple/TempleWindowGraphicsData.h"
#include "ui/window/AbstractWindowFactory.h"
#include "ui/window/BasicManagedView.h"

namespace engine {
class Label;
}

class LabelButton;
class TextureWindow;

/// The upper table: one cell per unit type, three to a row. A touched cell selects its type.
class TempleAggregatorUnitTable : public BasicDataView<TempleWindowGraphicsData>,
                                  public BasicControllerView<TempleWindowController>,
                                  private engine::TableDataSource,
                                  private engine::TableDelegate {
public:
    // Seven unit types thus fill three rows, with 3, 3 and 1 cells.
    static constexpr int kColumns = 3;

    /// The table covers `host`, which holds it.
    explicit TempleAggregatorUnitTable(engine::Layer& host);
    ~TempleAggregatorUnitTable() override;

    // The host layer and this object hold the view; the caller only borrows it.
    engine::TableView* getTableView() const { return tableView_; }

private:
    void assignDataProcessing() override;
    // Loads the table if the data is already there. If not, assignDataProcessing does it later.
    void assignControllerProcessing() override { reloadTableIfInitializationComplete(); }

    // The view can ask before any data has been set, and then gets zero. The count has to come
    // from the same list that tableCellAtIndex reads, as the index is a position in it.
    size_t numberOfCellsInTableView(engine::TableView*) override { return data_ ? data_->aggregators.size() : 0; }
    // One size for every cell. Three of them side by side take 396.
    engine::Size cellSizeForTable(engine::TableView*) override { return {132, 132}; }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

    void reloadTableIfInitializationComplete();
    void disconnectViewDataSignal();

    engine::Ref<engine::TableView> tableView_;
};

/// The lower table: the packs of the selected unit type, the one that runs out first on top.
class TempleAdvancedUnitTable : public BasicDataView<TempleWindowGraphicsData>,
                                public BasicControllerView<TempleWindowController>,
                                private engine::TableDataSource {
public:
    explicit TempleAdvancedUnitTable(engine::Layer& host);
    ~TempleAdvancedUnitTable() override;

    engine::TableView* getTableView() const { return tableView_; }

private:
    void assignDataProcessing() override;
    void assignControllerProcessing() override { reloadTableIfInitializationComplete(); }

    // The packs belong to the selected unit type alone, so this count changes with each selection.
    size_t numberOfCellsInTableView(engine::TableView*) override { return data_ ? data_->packs.size() : 0; }
    engine::Size cellSizeForTable(engine::TableView*) override { return {420, 82}; }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;

    // Called for new data, a new controller, a refresh and a selection, and does nothing until
    // both data and controller are set.
    void reloadTableIfInitializationComplete();
    void disconnectViewDataSignal();

    engine::Ref<engine::TableView> tableView_;
};

/// The temple: the wounded by unit type, and the packs of the selected type with what healing them costs.
class TempleWindow : public engine::Layer,
                     public engine::LayoutOwner,
                     public BasicManagedView<TempleWindowGraphicsData, TempleWindowController> {
public:
    ~TempleWindow() override;

    // Null until the layout is loaded, since onLayoutLoaded creates both tables.
    TempleAggregatorUnitTable* getAggregatorTable() const { return aggregatorTable_.get(); }
    TempleAdvancedUnitTable* getAdvancedTable() const { return advancedTable_.get(); }

    void onEnter() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void keepCountersInSight();
    void assignDataProcessing() override;
    // Needs the tables and the bound buttons, so the layout has to be loaded before a controller
    // is set.
    void assignControllerProcessing() override { connectViewController(); }

    void renderAdvancedData();
    void renderFilledAdvancedData();
    void renderEmptyAdvancedData();
    void connectViewDataSignal();
    void disconnectViewDataSignal();
    void connectViewController();
    void disconnectViewController();

    // These references are filled by name in bind. A new node needs a member here, a line there
    // and the same name in the layout.
    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Layer> aggregatorTableLayer_;
    engine::Ref<engine::Layer> advancedTableLayer_;
    engine::Ref<engine::Layer> advancedDescriptionLayer_;
    engine::Ref<engine::Node> advancedHealthLayer_;
    engine::Ref<engine::Label> aggregatorTitleLabel_;
    engine::Ref<engine::Label> unitNameLabel_;
    engine::Ref<engine::Label> deadUnitDescriptionLabel_;
    // Already formatted text comes from the data object; the window calculates no count or price
    // itself.
    engine::Ref<engine::Label> deadUnitCountLabel_;
    engine::Ref<engine::Label> healthUnitDescriptionLabel_;
    engine::Ref<engine::Label> healthUnitPriceLabel_;
    engine::Ref<LabelButton> healthUnitButton_;
    engine::Ref<engine::Label> emptyHeaderLabel_;
    engine::Ref<engine::Label> emptyLabel_;

    // Declared after the layers, so they would be destroyed before them even without the resets in
    // the destructor.
    std::shared_ptr<TempleAggregatorUnitTable> aggregatorTable_;
    std::shared_ptr<TempleAdvancedUnitTable> advancedTable_;
};

class TempleWindowFactory : public AbstractWindowFactory<TempleWindow> {
private:
    // Names the layout whose nodes TempleWindow::bind looks up.
    std::string getLayoutFileName() override { return "TempleWindow"; }
    void registerNoWindowLoaders() override;
};
