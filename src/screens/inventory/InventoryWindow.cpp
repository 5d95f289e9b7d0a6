/*
 * Sorts the inventory's shown items into tabs and draws the selected tab as a grid. The manager
 * listens to the inventory between activate and deactivate; a change regroups the items, replaces
 * the cell managers and notifies the window, which builds a new table from the selected tab's
 * list. A tab change takes a shorter path: the window observes the tab panel itself and rebuilds
 * the table from the lists already made. The tab index ties these together, being the position in
 * kTabs, the order of adding to the panel and the key of cellManagersByTab_.
 */
#include "screens/inventory/InventoryWindow.h"

#include <algorithm>

#include "logic/model/Client.h"
#include "logic/model/game/Model.h"
#include "screens/city/HudClearance.h"
#include "screens/inventory/InventoryItemCell.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/frame/WindowBasisManager.h"

namespace {

constexpr char kTabBackground[] = "bg_shop.png";

struct Tab {
    int32_t categoryId;  // 0 for the tab of every item
    const char* icon;
};

constexpr Tab kTabs[] = {
    {0, "icon_shop_tab_varia.png"},          {40321462, "icon_shop_tab_books.png"},
    {40321463, "icon_shop_tab_scrolls.png"}, {40321464, "icon_shop_tab_puzzle.png"},
    {40322166, "ico_tab_other.png"},
};

}  // namespace

InventoryWindowManager::InventoryWindowManager(std::shared_ptr<Model> model,
                                               std::shared_ptr<ExternalService> externalService)
    : model_(std::move(model)),
      externalService_(std::move(externalService)),
      windowBasisManager_(std::make_shared<WindowBasisManager>(model_->getWindowModel(), WindowState::INVENTORY)) {
    // Starts at 1 because tab 0 has no category of its own. Category 40321463, for instance, maps
    // to tab 2.
    for (int32_t tab = 1; tab < static_cast<int32_t>(std::size(kTabs)); ++tab) {
        tabIndexByTypeId_[kTabs[tab].categoryId] = tab;
    }
}

void InventoryWindowManager::refresh() {
    WindowTabPanelManager& tabs = *windowBasisManager_->getTabPanelManager();
    // Without this a second refresh would add the same tabs again.
    tabs.clearTabs();
    for (const Tab& tab : kTabs) {
        tabs.addTab(kTabBackground, tab.icon, TextId{0});
    }
    refreshManagerMap();
}

void InventoryWindowManager::activate() {
    Client::sharedInstance()->getInventory()->addListener(this);
}

void InventoryWindowManager::deactivate() {
    Client::sharedInstance()->getInventory()->removeListener(this);
}

void InventoryWindowManager::refreshManagerMap() {
    std::map<int32_t, std::vector<InventoryModel*>> groups{{0, {}}};
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (!item->isShowInventary()) {
            continue;
        }
        // A known category keeps its tab, and an unknown one is recorded as tab 0. An item of tab
        // 2 enters groups[2] and groups[0]; an item of tab 0 must enter groups[0] only once, hence
        // the check below.
        const auto [entry, added] = tabIndexByTypeId_.try_emplace(static_cast<int32_t>(item->getTabId()), 0);
        const int32_t tab = entry->second;
        groups[tab].push_back(item);
        if (tab != 0) {
            groups[0].push_back(item);
        }
    }
    cellManagersByTab_.clear();
    for (auto& [tab, items] : groups) {
        // The sort is stable, so items with equal create times keep the order of the inventory's
        // map.
        std::ranges::stable_sort(items, std::ranges::greater{}, &InventoryModel::getCreateTime);
        CellManagers& managers = cellManagersByTab_[tab];
        for (InventoryModel* item : items) {
            managers.push_back(std::make_shared<InventoryItemCellManager>(model_, externalService_, item));
        }
    }
    notifyObservers(&InventoryWindowManagerObserver::handleManagerRefresh);
}

InventoryWindowManager::CellManagers InventoryWindowManager::getCellManagerVectorByCurrentTab() {
    // A tab that no item fell into gets an empty list here, and so an empty table.
    return cellManagersByTab_[windowBasisManager_->getTabPanelManager()->getSelectedTabIndex()];
}

InventoryWindow::~InventoryWindow() {
    leaveTabPanel();
}

void InventoryWindow::bind(engine::Binder& layout) {
    layout.member("windowBasisLayer", windowBasisLayer_);
    layout.member("tableLayer", tableLayer_);
}

void InventoryWindow::processManagerAssignment() {
    windowBasisLayer_->setManager(manager_->getWindowBasisManager());
    refreshTable();
    const auto tabPanel = manager_->getWindowBasisManager()->getTabPanelManager();
    tabPanel->addObserver(static_cast<WindowTabPanelManagerObserver*>(this));
    tabPanel_ = tabPanel;
    observeManager();
}

void InventoryWindow::processManagerDeassignment() {
    leaveTabPanel();
    ObservingView::processManagerDeassignment();
}

// Emptying tabPanel_ first makes a repeated call harmless, as when the destructor follows a
// deassignment. The lock gives null if the panel is already gone.
void InventoryWindow::leaveTabPanel() {
    if (const auto tabPanel = std::exchange(tabPanel_, {}).lock()) {
        tabPanel->removeObserver(static_cast<WindowTabPanelManagerObserver*>(this));
    }
}

void InventoryWindow::refreshTable() {
    using Table = ManageableTable<InventoryItemCell, InventoryItemCellManager>;
    auto* table = Table::create(tableLayer_->contentSize());
    table->setColCount(kColumns);
    table->setTouchPriority(kWindowContentTouchPriority);
    table->setFillOrder(engine::FillOrder::TopDown);
    table->setCellManagers(manager_->getCellManagerVectorByCurrentTab());
    table->reloadData();
    table->setBounces(false);
    table->addObserver(static_cast<ManageableTableObserver*>(this));
    // Takes out the table of the previous refresh, or the grids would pile up in the layer.
    tableLayer_->removeAllChildren();
    tableLayer_->addChild(table);
    hudClearance::growsIntoRoom(*table);
}

// The index counts within the selected tab's list, in the order in which the table received it. An
// index outside the list is ignored.
void InventoryWindow::selectCell(int index) {
    const auto managers = manager_->getCellManagerVectorByCurrentTab();
    if (index >= 0 && static_cast<size_t>(index) < managers.size()) {
        managers[static_cast<size_t>(index)]->handleSelect();
    }
}
