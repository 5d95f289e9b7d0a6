#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "logic/model/inventory/Inventory.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/ManageableView.h"
#include "ui/window/frame/WindowTabPanelManager.h"

class ExternalService;
class InventoryItemCellManager;
class Model;
class WindowBasisLayer;
class WindowBasisManager;

class InventoryWindowManagerObserver {
public:
    virtual ~InventoryWindowManagerObserver() = default;
    virtual void handleManagerRefresh() = 0;
};

/// The bag's items, by tab: all of them, then books, scrolls, parts and the others. Every change of the inventory
/// rebuilds the lists while the window is open.
class InventoryWindowManager : public ViewManager,
                               public ObservableSubject<InventoryWindowManagerObserver>,
                               public std::enable_shared_from_this<InventoryWindowManager>,
                               public InventoryUpdateProtocol {
public:
    using CellManagers = std::vector<std::shared_ptr<InventoryItemCellManager>>;

    InventoryWindowManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService);

    void refresh() override;
    void activate() override;
    void deactivate() override;

    void onAddItem(InventoryModel*) override { refreshManagerMap(); }
    void onRemoveItem(InventoryModel*) override { refreshManagerMap(); }
    void onChangeItem(InventoryModel*) override { refreshManagerMap(); }

    void refreshManagerMap();
    /// Those of the selected tab, newest first.
    CellManagers getCellManagerVectorByCurrentTab();
    const std::shared_ptr<WindowBasisManager>& getWindowBasisManager() const { return windowBasisManager_; }

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<WindowBasisManager> windowBasisManager_;
    /// The tab of each item category; one met later goes to tab 0.
    std::map<int32_t, int32_t> tabIndexByTypeId_;
    std::map<int32_t, CellManagers> cellManagersByTab_;
};

/// The bag: a grid of items under five tabs. A press on an item opens its info window.
class InventoryWindow : public engine::Layer,
                        public engine::LayoutOwner,
                        public ObservingView<InventoryWindowManager, InventoryWindowManagerObserver>,
                        public ManageableTableObserver,
                        public WindowTabPanelManagerObserver {
public:
    ~InventoryWindow() override;

    void handleManagerRefresh() override { refreshTable(); }
    void handleSelectedTabChanging() override { refreshTable(); }
    void selectCell(int index) override;

private:
    static constexpr int kColumns = 6;

    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void refreshTable();
    void leaveTabPanel();

    engine::Ref<WindowBasisLayer> windowBasisLayer_;
    engine::Ref<engine::Layer> tableLayer_;
    std::weak_ptr<WindowTabPanelManager> tabPanel_;
};
